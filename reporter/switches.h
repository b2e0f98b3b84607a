// The command line of KORVANEX: /n, /r, /l and /h, each a whole argument.
#pragma once

#include <span>
#include <string_view>

#include "reporter/reporter_state.h"
#include "shared/program_arguments.h"

namespace reporter {

// Sets the three switches from the arguments, first to last; returns true when "/h" or
// "/H" was met (the arguments after it are not examined). Anything else is ignored.
bool ParseSwitches(RunState& state, std::span<const std::string_view> arguments);

// Clears the screen in the attribute in force and writes the usage lines.
void WriteUsageScreen();
// Shows the usage screen and ends the program with exit code 0.
[[noreturn]] void ShowUsage();

// KORVANEX for the arguments that every program answers: its switches, "/h" and "/H"
// as more spellings of help, and the usage screen.
extern const shared::ProgramIdentity kKorvanexProgram;

}  // namespace reporter
