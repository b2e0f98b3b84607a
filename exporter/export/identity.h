// Who korvastat is: its name, its help and its exit codes; every output names it.
#pragma once

#include "program_frame/program_identity.h"

namespace exporter {

extern const frame::ProgramIdentity kKorvastatProgram;

}  // namespace exporter
