// Who a program of the suite is: its name and version, its help, and the arguments that
// every program answers alike. --help (also -h, -? and /?) and --version end the program
// at once with 0, touching no file; any other argument that the program does not take is
// named on standard error and ignored. Each program defines its own identity in its
// folder (reporter/identity.h for KORVANEX, and so on); korvastat takes only --help,
// which wins over --version wherever they stand, and names its own wrong arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host_clock.h"
#include "shared/suite_version.h"

namespace frame {

struct ProgramIdentity {
  std::string_view Name;      // "KORVANEX", as the version line names the program
  std::string_view Command;   // "korvanex", as the lines on standard error name it
  std::string_view HelpText;  // lines for --help
  // The program's own switches (not named on standard error); nullptr: it takes none.
  bool (*IsSwitch)(std::string_view argument) = nullptr;
  // More spellings of help that the program takes (KORVANEX's /h), and its usage screen,
  // drawn through the console; nullptr: only the common spellings and the help text.
  bool (*IsHelpSwitch)(std::string_view argument) = nullptr;
  void (*WriteUsageScreen)() = nullptr;
  bool OnlyLongHelp = false;         // --help alone, without -h, -? and /?
  bool HelpOutranksVersion = false;  // --help anywhere wins over --version
};

// Help is the help text; UsageScreen the DOS usage screen of a program that has one,
// for its DOS spellings (KORVANEX's /h, and /?).
enum class ArgumentAction { Run, Help, UsageScreen, Version };

struct ArgumentReview {
  ArgumentAction Action = ArgumentAction::Run;
  std::vector<std::string> Ignored;  // for a run: the arguments that are no switch, in order
};

// The first help or version argument decides (for korvastat a help anywhere first);
// without one the program runs.
ArgumentReview ReviewArguments(const ProgramIdentity& program,
                               std::span<const std::string_view> arguments);

// "KORVANEX 1.40".
std::string VersionText(const ProgramIdentity& program);
// "KORVANEX 1.40 run of 2026-12-20 03:15:02": the first line of a log.
std::string RunLine(const ProgramIdentity& program, const dos::DateTime& now);
// "korvanex: ignoring '/rn': not a switch"; a control byte of the argument shows as '?'.
std::string IgnoredArgumentLine(const ProgramIdentity& program, std::string_view argument);

}  // namespace frame
