/*
 * Holds the constant that describes the program to its users: its name, its command and the full
 * help text. The help is plain text kept by hand, so a change to an option, a default or an exit
 * code has to be made here as well.
 */
#include "exporter/export/identity.h"

namespace exporter {

// The header's extern declaration gives this constant external linkage; a const defined without it
// would be local to this file and other files could not link to it. Command is also the value of
// "program" in the head of the JSON export, so changing it changes the exported data. The file
// name korvastat.tags in the help repeats the default of ExportOptions::TagsFile. The designated
// initializers have to follow the order in which the struct declares its members.
const frame::ProgramIdentity kKorvastatProgram{
    .Name = "korvastat",
    .Command = "korvastat",
    .HelpText =
        "Usage: korvastat --json | --csv | --csv-periods | --html FILE\n"
        "       korvastat --packet FOLDER --uplink ADDRESS [--tags FILE] [--from ADDRESS]\n"
        "                 [--password WORD] [--summary TAG] [--trends TAG] [--again]\n"
        "Exports the tallies of the current report period of the KORVANEX working folder\n"
        "(the current directory, with korvanex.cfg) without changing any file of KORVANEX.\n"
        "\n"
        "  --json       one JSON document on standard output\n"
        "  --csv        one CSV row per area and poster on standard output\n"
        "  --csv-periods  one CSV row per area, period and poster, the closed periods\n"
        "               of the history and the current one, on standard output\n"
        "  --html FILE  web pages: the index into FILE, one page per area beside it\n"
        "  --packet FOLDER  the area reports as echomail in one Fidonet packet in FOLDER\n"
        "    --uplink ADDRESS  the address the packet is for (the tosser's own)\n"
        "    --tags FILE       which area goes into which echo (korvastat.tags)\n"
        "    --from ADDRESS    the address it comes from (korvanex.cfg's net address)\n"
        "    --password WORD   the packet's password (none)\n"
        "    --summary TAG     also post SUMMARY.RPT into the echo TAG\n"
        "    --trends TAG      also post the board's trends into the echo TAG\n"
        "    --again           post tallies that were posted already once more\n"
        "  --help       show this text and end\n"
        "  --version    show the version and end\n"
        "\n"
        "Exit codes: 0 done, 1 command line not understood, 5 korvanex.cfg missing,\n"
        "10 korvanex.cfg too short, 11 an interrupted KORVANEX run left korvan.int,\n"
        "12 korvastat.names does not parse, or no packet can be made of the tags file,\n"
        "the addresses or the folder,\n"
        "33 gave up waiting for another program of the suite, otherwise the number of\n"
        "the run-time error.\n"
        "See korvastat(1).\n",
    .OnlyLongHelp = true,
    .HelpOutranksVersion = true};

}  // namespace exporter
