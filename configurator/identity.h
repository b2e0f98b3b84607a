// Who KORVACFG is: its name and its help.
#pragma once

#include "program_frame/program_identity.h"

namespace cfg {

extern const frame::ProgramIdentity kKorvacfgProgram;

}  // namespace cfg
