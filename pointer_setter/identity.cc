/*
 * Holds the one constant that gives the shared argument handling this program's display name, its
 * command name and the text of its help.
 */
#include "pointer_setter/identity.h"

namespace pointer_setter {

const frame::ProgramIdentity kPinmarkProgram{
    "Pinmark", "pinmark",
    "pinmark: sets KORVANEX's scan pointer korvan.num to the newest message of the\n"
    "message base, so that counting starts from now.\n"
    "It works in the current folder on korvanex.cfg, which names the message base;\n"
    "korvan.num is written there.\n"
    "Usage: pinmark [--help | --version]\n"
    "See pinmark(1).\n"};

}  // namespace pointer_setter
