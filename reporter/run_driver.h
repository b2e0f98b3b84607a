// The frame of one KORVANEX run: start-up screen, configuration, version line, and the
// elapsed time and farewell at the end.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/reporter_state.h"

namespace reporter {

constexpr uint8_t kNormalAttr = 31;   // bright white on blue
constexpr uint8_t kVersionAttr = 30;  // yellow on blue
constexpr uint8_t kClosingAttr = 27;  // light cyan on blue

// The arguments after the program name.
std::vector<std::string_view> ArgumentsOf(int argc, char** argv);

// Remembers the console attribute and the start time; switches off, tables set up.
void InitialiseRun(RunState& state);
// The usage screen ends the program with 0 when "/h" is among the arguments.
void ExamineSwitches(RunState& state, std::span<const std::string_view> arguments);
// Cleared screen in attribute 31, the status header, an empty line and the title (row 6).
void ShowStartupScreen();
// korvanex.cfg, or the program ends with 5 (missing) or 10 (too short).
void LoadConfiguration(RunState& state);
// One warning when the report period starts after today (a start typed wrong, or a
// clock set back, or set ahead at the last /n).
void WarnOfPeriodAfterToday(const RunState& state);
// The version block in attribute 30, then an empty line in attribute 31.
void ShowVersionLine(const RunState& state);
// The elapsed time on row 4 and the farewell on row 22, in attribute 27; then the
// attribute found at start is put back.
void ShowFarewell(RunState& state);
// "KORVANEX 1.40 done: 12 new messages counted in 3 areas, 2 area reports and
// SUMMARY.RPT written, scan pointer 100 to 112."
std::string ClosingLine(const RunState& state);
// The closing line as the last line of a log; a terminal's screen does not show it.
void WriteClosingLine(const RunState& state);

}  // namespace reporter
