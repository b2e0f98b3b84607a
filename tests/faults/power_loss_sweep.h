// The whole power-loss sweep: recorded runs with /r and /r /n, every crash state of each,
// and the next starts of KORVANEX, Pinmark and korvastat on each state.
#pragma once

#include <string>
#include <vector>

#include "tests/faults/power_loss_cases.h"

namespace faults {

struct PowerLossSweep {
  std::vector<PowerLossReference> References;
  std::vector<std::vector<size_t>> Points;  // per reference and family
  std::vector<std::vector<size_t>> States;  // the same, duplicates included
  std::vector<CrashCase> Cases;             // distinct states
  std::vector<CrashOutcome> Outcomes;
};

// On kFullBoard with every crash point, or on kSmallBoard with the spread of `stride`
// (see PlanCrashCases), with `workers` processes, in a scratch folder
// under /tmp that is removed afterwards.
PowerLossSweep RunPowerLossSweep(bool full, size_t stride, int workers);

// The table of figures per set of switches and family, and the first wrong cases.
std::string PowerLossSummary(const PowerLossSweep& sweep);

size_t WrongStartCount(const PowerLossSweep& sweep);

}  // namespace faults
