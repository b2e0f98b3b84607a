// Runs the cases of a sweep in worker processes, each on boards of its own.
#pragma once

#include <filesystem>
#include <vector>

#include "tests/faults/fault_cases.h"

namespace faults {

// The outcome of every case, in the order of `cases`. `workers` processes share the
// cases; each works in a folder of its own below `scratch`. A case whose worker died
// comes back as a bad exit.
std::vector<CaseOutcome> RunCasesInParallel(const std::vector<SweepReference>& references,
                                            const std::vector<FaultCase>& cases, int workers,
                                            const std::filesystem::path& scratch);

}  // namespace faults
