// The pending replacements as the tests see them (replacements.h). Beside it rather than
// in it: no program includes this file, only the tests and the fuzz targets.
#pragma once

#include <cstddef>

namespace dos {

// Removes every pending replacement; the old files stay as they were.
void DiscardReplacements();
// How many replacements are closed and wait for CommitReplacements.
size_t PendingReplacementCount();

}  // namespace dos
