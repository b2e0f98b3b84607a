/*
 * Turns command-line words into flags of the run state in one pass, leaving the matching of each
 * word to frame::KorvanexSwitchOf.
 */
#include "reporter/switches.h"

#include "program_frame/program_identity.h"

namespace reporter {

bool ParseSwitches(RunState& state, std::span<const std::string_view> arguments) {
  for (std::string_view argument : arguments) {
    switch (frame::KorvanexSwitchOf(argument)) {
      case frame::KorvanexSwitch::NewPeriod:
        state.NewPeriod = true;
        break;
      case frame::KorvanexSwitch::Report:
        state.WriteReports = true;
        break;
      case frame::KorvanexSwitch::LocalPosters:
        state.LocalPostersOnly = true;
        break;
      case frame::KorvanexSwitch::Help:
        // Flags set by earlier arguments stay set, so "/r /h" returns true with WriteReports on.
        return true;
      case frame::KorvanexSwitch::None:
        break;
    }
  }
  return false;
}

}  // namespace reporter
