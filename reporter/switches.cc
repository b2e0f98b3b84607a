#include "reporter/switches.h"

#include "console/console.h"
#include "platform/dos_errors.h"

namespace reporter {

namespace {

enum class Switch { NewPeriod, Report, LocalPosters, Help, None };

// Letter case counts: "/n" and "/N" are switches, "/nr" or "-n" are not.
Switch SwitchOf(std::string_view argument) {
  if (argument == "/n" || argument == "/N") return Switch::NewPeriod;
  if (argument == "/r" || argument == "/R") return Switch::Report;
  if (argument == "/l" || argument == "/L") return Switch::LocalPosters;
  if (argument == "/h" || argument == "/H") return Switch::Help;
  return Switch::None;
}

bool IsRunSwitch(std::string_view argument) {
  return SwitchOf(argument) != Switch::None && SwitchOf(argument) != Switch::Help;
}

bool IsHelp(std::string_view argument) { return SwitchOf(argument) == Switch::Help; }

}  // namespace

const shared::ProgramIdentity kKorvanexProgram{"KORVANEX", "korvanex", {}, &IsRunSwitch,
                                               &IsHelp, &ShowUsage};

bool ParseSwitches(RunState& state, std::span<const std::string_view> arguments) {
  for (std::string_view argument : arguments) {
    switch (SwitchOf(argument)) {
      case Switch::NewPeriod:
        state.NewPeriod = true;
        break;
      case Switch::Report:
        state.WriteReports = true;
        break;
      case Switch::LocalPosters:
        state.LocalPostersOnly = true;
        break;
      case Switch::Help:
        return true;
      case Switch::None:
        break;
    }
  }
  return false;
}

void WriteUsageScreen() {
  con::ClrScr();
  con::WriteLn();
  con::WriteLn("Tavo Oskel's little Quillmar Hudson Messagebase Traffic report");
  con::WriteLn();
  con::WriteLn("USAGE:");
  con::WriteLn();
  con::WriteLn("KORVANEX     [switches] ");
  con::WriteLn();
  con::WriteLn("   Switches:");
  con::WriteLn("        /n        Begin new report period");
  con::WriteLn("        /r        Write report.");
  con::WriteLn("        /l        Local posters only.");
  con::WriteLn("        /h        Display this screen.");
  con::WriteLn();
}

void ShowUsage() {
  WriteUsageScreen();
  con::Finish();
  dos::Exit(0);
}

}  // namespace reporter
