// The command line of KORVANEX: /n, /r, /l and /h, each a whole argument.
#pragma once

#include <span>
#include <string_view>

#include "reporter/reporter_state.h"

namespace reporter {

// KORVANEX's switches, each a whole argument in either case: "/n", "/r", "/l" and "/h";
// "/nr" or "-n" are none.
enum class Switch { NewPeriod, Report, LocalPosters, Help, None };
Switch SwitchOf(std::string_view argument);

// Sets the three switches from the arguments, first to last; returns true when "/h" or
// "/H" was met (the arguments after it are not examined). Anything else is ignored.
bool ParseSwitches(RunState& state, std::span<const std::string_view> arguments);

}  // namespace reporter
