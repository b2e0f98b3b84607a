// A whole fault sweep: the board, the clean references, the cases of a plan and their
// outcomes.
#pragma once

#include <string>
#include <vector>

#include "tests/faults/fault_cases.h"
#include "tests/faults/sweep_report.h"

namespace faults {

struct Sweep {
  std::vector<SweepReference> References;
  std::vector<FaultCase> Cases;
  std::vector<CaseOutcome> Outcomes;
};

// The full sweep on kFullBoard, or the spread on kSmallBoard, with `workers` processes,
// in a scratch folder under /tmp that is removed afterwards. Both switch sets: /r and
// /r /n.
Sweep RunSweep(bool full, int workers);

// What a clean run counted, the table of figures and the first failed cases.
std::string SweepSummary(const Sweep& sweep);

size_t FailedCount(const Sweep& sweep);

}  // namespace faults
