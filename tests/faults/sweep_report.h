// The figures of a sweep, per set of switches and kind of call, and the cases that
// went wrong.
#pragma once

#include <string>
#include <vector>

#include "tests/faults/fault_cases.h"

namespace faults {

struct SweepFigures {
  long Cases = 0;
  long OperationsFailed = 0;  // errno faults that happened
  long KillPoints = 0;        // kills that happened
  long Mixed = 0;
  long Miscounted = 0;  // double counts or lost messages in the next clean run
  long Leftovers = 0;   // cases that left temporaries
  long BadExits = 0;
  long PassedOver = 0;  // faults after which the run still ended with 0
  void Add(const CaseOutcome& outcome, bool kill);
};

// The table: one row per set of switches and kind of call, and a row of totals.
std::string SweepTable(const std::vector<SweepReference>& references,
                       const std::vector<FaultCase>& cases,
                       const std::vector<CaseOutcome>& outcomes);

// One line per case that `pick` takes (at most `limit`), naming the case, its exit
// code and what went wrong.
std::string ListCases(const std::vector<SweepReference>& references,
                      const std::vector<FaultCase>& cases, const std::vector<CaseOutcome>& outcomes,
                      bool (*pick)(const CaseOutcome&), size_t limit);

// The totals over all cases.
SweepFigures TotalFigures(const std::vector<FaultCase>& cases,
                          const std::vector<CaseOutcome>& outcomes);

// "/r /n rename 3 KILL"
std::string CaseName(const std::vector<SweepReference>& references, const FaultCase& c);

}  // namespace faults
