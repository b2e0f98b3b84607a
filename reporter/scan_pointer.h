// korvan.num in the current directory: the scan pointer, 2 bytes, unsigned little-endian.
// A message whose number is above the pointer is new.
#pragma once

#include <cstdint>

#include "reporter/reporter_state.h"

namespace reporter {

// Reads the pointer from korvan.num (its first 2 bytes), or seeds it on a first run.
void LoadScanPointer(RunState& state);
// LowMessage - 1 of MSGINFO.BBS (0 for an empty base), written into a new korvan.num
// only after MSGINFO.BBS was read.
void SeedScanPointer(RunState& state);
// Stores the number of the last header read as the next run's pointer, also when it is
// lower than the old one (a renumbered base).
void SaveScanPointer(RunState& state, uint16_t messageNumber);

}  // namespace reporter
