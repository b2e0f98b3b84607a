// KORVACFG draws its form with the cursor placed all over the screen. A person at a
// terminal that can't place the cursor (TERM unset, empty or "dumb") is told so in one
// line, and the program ends before anything is drawn or read.
#pragma once

#include <string>

namespace cfg {

// The exit code of that refusal.
constexpr int kNoCursorControlExit = 1;

// The line on standard error; `term` is TERM's value, or nullptr when it is not set.
std::string NoCursorControlLine(const char* term);

// Writes the line for the environment's TERM; returns kNoCursorControlExit.
int RefuseTerminalWithoutCursorControl();

}  // namespace cfg
