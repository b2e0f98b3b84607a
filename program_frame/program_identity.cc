#include "program_frame/program_identity.h"

#include <cstdio>

namespace frame {
namespace {

bool IsHelp(const ProgramIdentity& program, std::string_view argument) {
  if (argument == "--help") return true;
  if (!program.OnlyLongHelp && (argument == "-h" || argument == "-?" || argument == "/?"))
    return true;
  return program.IsHelpSwitch != nullptr && program.IsHelpSwitch(argument);
}

// The DOS spellings of help, which show the usage screen where the program has one.
bool IsDosHelp(const ProgramIdentity& program, std::string_view argument) {
  if (program.WriteUsageScreen == nullptr) return false;
  return argument == "/?" || (program.IsHelpSwitch != nullptr && program.IsHelpSwitch(argument));
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

}  // namespace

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
