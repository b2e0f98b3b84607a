// Standard output gathered and written in large pieces: a run's lines on a log or a pipe
// cost a write per piece, not one per line.
#pragma once

#include <string_view>

namespace dos {

// Adds bytes to what goes to standard output. They go out when a piece is full, when
// the oldest of them has waited a fifth of a second, and at FlushStandardOutput.
void GatherStandardOutput(std::string_view bytes);

// Writes out what was gathered. Safe in a signal handler. Run by the error stop and by
// Exit before anything goes to standard error, and at the end of the process.
void FlushStandardOutput();

}  // namespace dos
