// Who TALVERIN is: its name and its help.
#pragma once

#include "program_frame/program_identity.h"

namespace area_list_maker {

extern const frame::ProgramIdentity kTalverinProgram;

}  // namespace area_list_maker
