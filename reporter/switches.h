// The command line of KORVANEX: /n, /r, /l and /h, each a whole argument.
#pragma once

#include <span>
#include <string_view>

#include "reporter/reporter_state.h"

namespace reporter {

// Sets the three switches from the arguments, first to last; returns true when "/h" or
// "/H" was met (the arguments after it are not examined). Anything else is ignored.
bool ParseSwitches(RunState& state, std::span<const std::string_view> arguments);

}  // namespace reporter
