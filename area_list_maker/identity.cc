/*
 * Holds the names and help text that main passes to the argument handling and ClosingLine uses for
 * its version text.
 */
#include "area_list_maker/identity.h"

namespace area_list_maker {

const frame::ProgramIdentity kTalverinProgram{
    "TALVERIN", "talverin",
    "talverin: builds the area list AREAS.RPT from the board definitions in MESSAGES.RA.\n"
    "It works in the current folder on korvanex.cfg, whose area list folder holds both.\n"
    "Usage: talverin [--help | --version]\n"
    "See talverin(1).\n"};

}  // namespace area_list_maker
