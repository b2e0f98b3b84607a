#include "program_frame/program_identity.h"

#include <cstdio>

#include "program_frame/usage_screen.h"

namespace frame {
namespace {

bool IsHelp(const ProgramIdentity& program, std::string_view argument) {
  if (argument == "--help") return true;
  if (!program.OnlyLongHelp && (argument == "-h" || argument == "-?" || argument == "/?"))
    return true;
  return program.IsHelpSwitch != nullptr && program.IsHelpSwitch(argument);
}

// The DOS switches that make a run, and --check, which looks over the setup instead.
// The DOS spellings of help, which show the usage screen where the program has one.
bool IsDosHelp(const ProgramIdentity& program, std::string_view argument) {
  if (program.WriteUsageScreen == nullptr) return false;
  return argument == "/?" || (program.IsHelpSwitch != nullptr && program.IsHelpSwitch(argument));
}

bool IsKorvanexRunSwitch(std::string_view argument) {
  const KorvanexSwitch which = KorvanexSwitchOf(argument);
  return (which != KorvanexSwitch::None && which != KorvanexSwitch::Help) || argument == "--check";
}

bool IsKorvanexHelp(std::string_view argument) {
  return KorvanexSwitchOf(argument) == KorvanexSwitch::Help;
}

// --print writes the settings instead of showing the form.
bool IsKorvacfgSwitch(std::string_view argument) { return argument == "--print"; }

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

}  // namespace

const ProgramIdentity kKorvanexProgram{
    "KORVANEX",
    "korvanex",
    "korvanex: counts, per message area of a Hudson message base, the new messages and\n"
    "text blocks of every author, keeps the tallies and writes the reports.\n"
    "It works in the current folder on korvanex.cfg, which names the message base, the\n"
    "area list and the folders of the tallies and the reports.\n"
    "Usage: korvanex [/r] [/n] [/l]\n"
    "       korvanex --check | /h | --help | --version\n"
    "  /r         write a report for every area with messages in the period\n"
    "  /n         begin a new report period after this run\n"
    "  /l         count only messages of the board's own net and node\n"
    "  --check    look over the setup, changing nothing: one line per finding\n"
    "  /h         show the usage screen of the DOS program\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "See korvanex(1), and korvanex.cfg(5) for the settings.\n",
    &IsKorvanexRunSwitch,
    &IsKorvanexHelp,
    &WriteKorvanexUsageScreen};

const ProgramIdentity kKorvacfgProgram{
    "KORVACFG", "korvacfg",
    "korvacfg: edits korvanex.cfg, the settings of the KORVANEX suite, in a full-screen form.\n"
    "It works in the current folder: korvanex.cfg is read there, and created or written\n"
    "there. It needs a terminal that can place the cursor, or keys piped in.\n"
    "Usage: korvacfg [--print | --help | --version]\n"
    "  --print    write the settings as text, one Name: value a line, and end\n"
    "See korvacfg(1), and korvanex.cfg(5) for the settings.\n",
    &IsKorvacfgSwitch};

const ProgramIdentity kTalverinProgram{
    "TALVERIN", "talverin",
    "talverin: builds the area list AREAS.RPT from the board definitions in MESSAGES.RA.\n"
    "It works in the current folder on korvanex.cfg, whose area list folder holds both.\n"
    "Usage: talverin [--help | --version]\n"
    "See talverin(1).\n"};

const ProgramIdentity kPinmarkProgram{
    "Pinmark", "pinmark",
    "pinmark: sets KORVANEX's scan pointer korvan.num to the newest message of the\n"
    "message base, so that counting starts from now.\n"
    "It works in the current folder on korvanex.cfg, which names the message base;\n"
    "korvan.num is written there.\n"
    "Usage: pinmark [--help | --version]\n"
    "See pinmark(1).\n"};

const ProgramIdentity kKorvastatProgram{
    .Name = "korvastat",
    .Command = "korvastat",
    .HelpText =
        "Usage: korvastat --json | --csv | --html FILE\n"
        "       korvastat --packet FOLDER --uplink ADDRESS [--tags FILE] [--from ADDRESS]\n"
        "                 [--password WORD] [--summary TAG] [--again]\n"
        "Exports the tallies of the current report period of the KORVANEX working folder\n"
        "(the current directory, with korvanex.cfg) without changing any file of KORVANEX.\n"
        "\n"
        "  --json       one JSON document on standard output\n"
        "  --csv        one CSV row per area and poster on standard output\n"
        "  --html FILE  web pages: the index into FILE, one page per area beside it\n"
        "  --packet FOLDER  the area reports as echomail in one Fidonet packet in FOLDER\n"
        "    --uplink ADDRESS  the address the packet is for (the tosser's own)\n"
        "    --tags FILE       which area goes into which echo (korvastat.tags)\n"
        "    --from ADDRESS    the address it comes from (korvanex.cfg's net address)\n"
        "    --password WORD   the packet's password (none)\n"
        "    --summary TAG     also post SUMMARY.RPT into the echo TAG\n"
        "    --again           post tallies that were posted already once more\n"
        "  --help       show this text and end\n"
        "  --version    show the version and end\n"
        "\n"
        "Exit codes: 0 done, 1 command line not understood, 5 korvanex.cfg missing,\n"
        "10 korvanex.cfg too short, 11 an interrupted KORVANEX run left korvan.int,\n"
        "12 no packet can be made of the tags file, the addresses or the folder,\n"
        "33 gave up waiting for another program of the suite, otherwise the number of\n"
        "the run-time error.\n"
        "See korvastat(1).\n",
    .OnlyLongHelp = true,
    .HelpOutranksVersion = true};

KorvanexSwitch KorvanexSwitchOf(std::string_view argument) {
  if (argument == "/n" || argument == "/N") return KorvanexSwitch::NewPeriod;
  if (argument == "/r" || argument == "/R") return KorvanexSwitch::Report;
  if (argument == "/l" || argument == "/L") return KorvanexSwitch::LocalPosters;
  if (argument == "/h" || argument == "/H") return KorvanexSwitch::Help;
  return KorvanexSwitch::None;
}

ArgumentReview ReviewArguments(const ProgramIdentity& program,
                               std::span<const std::string_view> arguments) {
  ArgumentReview review;
  bool version = false;
  for (std::string_view argument : arguments) {
    if (IsDosHelp(program, argument)) return ArgumentReview{ArgumentAction::UsageScreen, {}};
    if (IsHelp(program, argument)) return ArgumentReview{ArgumentAction::Help, {}};
    if (argument == "--version") {
      if (!program.HelpOutranksVersion) return ArgumentReview{ArgumentAction::Version, {}};
      version = true;
    } else if (program.IsSwitch == nullptr || !program.IsSwitch(argument)) {
      review.Ignored.emplace_back(argument);
    }
  }
  if (version) return ArgumentReview{ArgumentAction::Version, {}};
  return review;
}

std::string VersionText(const ProgramIdentity& program) {
  return std::string(program.Name) + " " + std::string(shared::kSuiteVersion);
}

std::string RunLine(const ProgramIdentity& program, const dos::DateTime& now) {
  return VersionText(program) + " run of " + std::to_string(now.Year) + "-" + TwoDigits(now.Month) +
         "-" + TwoDigits(now.Day) + " " + TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + ":" +
         TwoDigits(now.Second);
}

std::string IgnoredArgumentLine(const ProgramIdentity& program, std::string_view argument) {
  std::string shown(argument);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return std::string(program.Command) + ": ignoring '" + shown + "': not a switch";
}

}  // namespace frame
