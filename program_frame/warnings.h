// Warnings of a run that goes on as usual: something the operator should know (a base
// that looks renumbered, a clock that looks wrong), each as one line on standard error,
// "korvanex: ...", with what to do after " -- ". They are kept until the program has put
// the terminal back, so that neither the screen nor a log changes; cron mails them.
#pragma once

#include <string_view>

namespace frame {

// Keeps `text` (without the program's name) for WriteWarnings.
void Warn(std::string_view text);
// Writes the kept warnings on standard error, each on a line of its own, and forgets
// them. Called last, after the console has finished.
void WriteWarnings();

}  // namespace frame
