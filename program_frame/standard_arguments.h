// The first call of every main: the arguments that all the programs answer alike.
#pragma once

#include "shared/program_arguments.h"

namespace frame {

// Answers --help (the usage screen, if the program has one, then the help text) and
// --version and ends the program, or names the ignored arguments on standard error and
// gives the console the run line for a log (written when standard output is not a
// terminal).
void HandleStandardArguments(int argc, char** argv, const shared::ProgramIdentity& program);

}  // namespace frame
