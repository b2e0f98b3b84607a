// The scan of the message base for the current area: every new message of the area's
// board (with /l: written on this board's own net and node) is credited to its author.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reporter/author_index.h"
#include "reporter/local_address.h"
#include "reporter/message_base.h"
#include "reporter/reporter_state.h"
#include "shared/hudson.h"

namespace reporter {

// The headers the scans of this run can credit: those of the named areas' boards, new
// with the loaded scan pointer, and with /l from the configured net and node.
CreditableHeaders CreditableHeadersOf(const RunState& state);

// Shows the current area's scan rows: the status header, "Scanning" and the name on row
// 17, row 19 cleared for the poster counter.
void ShowScanRows(const RunState& state);
// Credits every new message of the current area's board from the base that the area loop
// opened (after the area's scan rows are shown); the first scan finishes MSGHDR.BBS.
void ScanMessageBase(RunState& state, MessageBase& base);

// Credits the header at `position` to its author's records, or to a new record (the
// 1024th is reused when the table is full). Takes the origin address for authors
// without one.
void CreditAuthor(RunState& state, MessageBase& base, uint32_t position);

}  // namespace reporter
