// Who Pinmark is: its name and its help.
#pragma once

#include "program_frame/program_identity.h"

namespace pointer_setter {

extern const frame::ProgramIdentity kPinmarkProgram;

}  // namespace pointer_setter
