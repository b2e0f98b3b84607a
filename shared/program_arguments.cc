#include "shared/program_arguments.h"

#include <cstdio>

namespace shared {
namespace {

bool IsCommonHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "-?" || argument == "/?";
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

}  // namespace

const ProgramIdentity kKorvacfgProgram{
    "KORVACFG", "korvacfg",
    "korvacfg: edits korvanex.cfg, the settings of the KORVANEX suite, in a full-screen form.\n"
    "It works in the current folder: korvanex.cfg is read there, and created or written\n"
    "there. It needs a terminal that can place the cursor, or keys piped in.\n"
    "Usage: korvacfg [--help | --version]\n"};

const ProgramIdentity kTalverinProgram{
    "TALVERIN", "talverin",
    "talverin: builds the area list AREAS.RPT from the board definitions in MESSAGES.RA.\n"
    "It works in the current folder on korvanex.cfg, whose area list folder holds both.\n"
    "Usage: talverin [--help | --version]\n"};

const ProgramIdentity kPinmarkProgram{
    "Pinmark", "pinmark",
    "pinmark: sets KORVANEX's scan pointer korvan.num to the newest message of the\n"
    "message base, so that counting starts from now.\n"
    "It works in the current folder on korvanex.cfg, which names the message base;\n"
    "korvan.num is written there.\n"
    "Usage: pinmark [--help | --version]\n"};

ArgumentReview ReviewArguments(const ProgramIdentity& program,
                               std::span<const std::string_view> arguments) {
  ArgumentReview review;
  for (std::string_view argument : arguments) {
    if (IsCommonHelp(argument) || (program.IsHelpSwitch && program.IsHelpSwitch(argument))) {
      return ArgumentReview{ArgumentAction::Help, {}};
    }
    if (argument == "--version") return ArgumentReview{ArgumentAction::Version, {}};
    if (program.IsSwitch == nullptr || !program.IsSwitch(argument)) {
      review.Ignored.emplace_back(argument);
    }
  }
  return review;
}

std::string VersionText(const ProgramIdentity& program) {
  return std::string(program.Name) + " " + std::string(kSuiteVersion);
}

std::string RunLine(const ProgramIdentity& program, const dos::DateTime& now) {
  return VersionText(program) + " run of " + std::to_string(now.Year) + "-" +
         TwoDigits(now.Month) + "-" + TwoDigits(now.Day) + " " + TwoDigits(now.Hour) + ":" +
         TwoDigits(now.Minute) + ":" + TwoDigits(now.Second);
}

std::string IgnoredArgumentLine(const ProgramIdentity& program, std::string_view argument) {
  std::string shown(argument);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return std::string(program.Command) + ": ignoring '" + shown + "': not a switch";
}

}  // namespace shared
