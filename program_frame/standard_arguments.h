// The first call of every main: the arguments that all the programs answer alike.
#pragma once

#include <string_view>

#include "program_frame/program_identity.h"

namespace frame {

// Answers --help (the usage screen, if the program has one, else the help text) and
// --version and ends the program, or names the ignored arguments on standard error and
// gives the console the run line for a log (written when standard output is not a
// terminal).
void HandleStandardArguments(int argc, char** argv, const ProgramIdentity& program);

// For a program that reads the rest of its command line itself (korvastat): answers
// --help and --version through `write` and ends the program; returns when neither is
// given.
void AnswerHelpOrVersion(int argc, char** argv, const ProgramIdentity& program,
                         void (*write)(std::string_view text));

// Is `wanted` one of the arguments after the program name?
bool HasArgument(int argc, char** argv, std::string_view wanted);

// Writes the program's usage screen on the console, which is running, ends the console
// and ends the program with 0.
[[noreturn]] void EndWithUsageScreen(const ProgramIdentity& program);

}  // namespace frame
