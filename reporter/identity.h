// Who KORVANEX is: its name, its switches and its usage screen.
#pragma once

#include "program_frame/program_identity.h"

namespace reporter {

extern const frame::ProgramIdentity kKorvanexProgram;

}  // namespace reporter
