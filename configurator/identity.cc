/*
 * Defines the constant through which main gives the shared argument handling this program's names,
 * its help text and a test for the one switch it adds.
 */
#include "configurator/identity.h"

namespace cfg {
namespace {

// --print writes the settings instead of showing the form.
bool IsPrintSwitch(std::string_view argument) { return argument == "--print"; }

}  // namespace

// The function passed last only recognises --print; main answers the switch in a separate call.
const frame::ProgramIdentity kKorvacfgProgram{
    "KORVACFG", "korvacfg",
    "korvacfg: edits korvanex.cfg, the settings of the KORVANEX suite, in a full-screen form.\n"
    "It works in the current folder: korvanex.cfg is read there, and created or written\n"
    "there. It needs a terminal that can place the cursor, or keys piped in.\n"
    "Usage: korvacfg [--print | --help | --version]\n"
    "  --print    write the settings as text, one Name: value a line, and end\n"
    "See korvacfg(1), and korvanex.cfg(5) for the settings.\n",
    &IsPrintSwitch};

}  // namespace cfg
