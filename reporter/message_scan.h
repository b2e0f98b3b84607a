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

// New when its number, signed, is above the pointer, unsigned: negative numbers never
// are, and with the pointer at 32767 or above nothing is.
inline bool IsNewMessage(int16_t messageNumber, uint16_t scanPointer) {
  return static_cast<int32_t>(messageNumber) > static_cast<int32_t>(scanPointer);
}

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
