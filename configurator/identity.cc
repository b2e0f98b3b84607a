#include "configurator/identity.h"

namespace cfg {

const frame::ProgramIdentity kKorvacfgProgram{
    "KORVACFG", "korvacfg",
    "korvacfg: edits korvanex.cfg, the settings of the KORVANEX suite, in a full-screen form.\n"
    "It works in the current folder: korvanex.cfg is read there, and created or written\n"
    "there. It needs a terminal that can place the cursor, or keys piped in.\n"
    "Usage: korvacfg [--help | --version]\n"};

}  // namespace cfg
