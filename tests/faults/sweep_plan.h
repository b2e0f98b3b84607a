// The table that drives the fault sweep: which calls of a KORVANEX run fail with which
// errno, and where the run is killed.
#pragma once

#include <string>
#include <vector>

#include "tests/faults/fault_cases.h"

namespace faults {

// Which occurrences of a kind of call a row takes, out of the count of a clean run.
struct Occurrences {
  int Every = 1;   // every n-th one (from the first)
  int Last = 0;    // and the last n
  int Spread = 0;  // instead of the above: n evenly spread from the first to the last
};

struct PlanRow {
  Kind Call;
  std::vector<std::string> Actions;  // errno names and/or "KILL"
  Occurrences Which;
};

// The full sweep and the spread that the test command runs.
std::vector<PlanRow> FullPlan();
std::vector<PlanRow> SpreadPlan();

// The occurrence numbers (1 = first) that `which` takes out of `count`.
std::vector<long> TakenOccurrences(const Occurrences& which, long count);

// Every case of `plan` for every reference, in a fixed order.
std::vector<FaultCase> ExpandPlan(const std::vector<PlanRow>& plan,
                                  const std::vector<SweepReference>& references);

}  // namespace faults
