/*
 * Matches each argument as a whole and sets the flag in the run state that belongs to it. Flags
 * are set here and never cleared, so repeating or reordering them changes nothing, except around
 * the help switch.
 */
#include "reporter/switches.h"

namespace reporter {

Switch SwitchOf(std::string_view argument) {
  if (argument == "/n" || argument == "/N") return Switch::NewPeriod;
  if (argument == "/r" || argument == "/R") return Switch::Report;
  if (argument == "/l" || argument == "/L") return Switch::LocalPosters;
  if (argument == "/h" || argument == "/H") return Switch::Help;
  return Switch::None;
}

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
        // "/r /h /n" leaves WriteReports set and NewPeriod as it was.
        return true;
      case Switch::None:
        break;
    }
  }
  return false;
}

}  // namespace reporter
