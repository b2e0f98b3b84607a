// The area work of one run: the area list, the scan pointer, every named area in table
// order, the new scan pointer, the summary and, with /n, the new report period start.
#pragma once

#include <optional>

#include "reporter/message_base.h"
#include "reporter/reporter_state.h"

namespace reporter {

// The whole area work. Every file it writes is staged and put in place only after the
// last write has succeeded, so a run that stops part-way leaves every file as it was.
void ProcessAreas(RunState& state);
// Every named area in table order, all scanned over one opening of the message base
// (opened where the first area's scan begins, closed after the last); returns the next
// scan pointer. A table without a named area opens no file of the base and keeps the
// pointer loaded.
uint16_t ScanAreas(RunState& state);
// One area: load its tallies, show its scan rows, open the base if no area has yet,
// scan, report with /r, then save or (with /n) empty.
void ProcessArea(RunState& state, std::optional<MessageBase>& base, int areaNumber);
// The warning of a scan pointer above the newest message: the base was packed and
// renumbered since the last run. The run goes on as usual.
void WarnOfRenumberedBase(uint16_t pointer, uint16_t newest);
// korvanex.cfg written back with today as ReportStart, every other byte as read.
void StartNewPeriod(RunState& state);

}  // namespace reporter
