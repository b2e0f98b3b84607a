// Tables of the sweep's figures.
#include "tests/faults/sweep_report.h"

#include <cstdio>
#include <map>
#include <utility>

namespace faults {
namespace {

std::string Row(const std::string& switches, const std::string& kind, const SweepFigures& f) {
  char line[200];
  std::snprintf(line, sizeof line, "%-10s %-7s %6ld %7ld %7ld %6ld %11ld %10ld %9ld %12ld\n",
                switches.c_str(), kind.c_str(), f.Cases, f.OperationsFailed, f.KillPoints, f.Mixed,
                f.Miscounted, f.Leftovers, f.BadExits, f.PassedOver);
  return line;
}

}  // namespace

void SweepFigures::Add(const CaseOutcome& outcome, bool kill) {
  ++Cases;
  if (outcome.Fired) ++(kill ? KillPoints : OperationsFailed);
  Mixed += outcome.Mixed;
  Miscounted += outcome.Miscounted;
  Leftovers += outcome.Leftovers > 0;
  BadExits += outcome.BadExit;
  PassedOver += outcome.PassedOver;
}

std::string CaseName(const std::vector<SweepReference>& references, const FaultCase& c) {
  return references[c.Reference].Label + " " + KindName(c.Fault.Call) + " " +
         std::to_string(c.Fault.At) + " " + c.Fault.Action;
}

std::string SweepTable(const std::vector<SweepReference>& references,
                       const std::vector<FaultCase>& cases,
                       const std::vector<CaseOutcome>& outcomes) {
  std::map<std::pair<size_t, int>, SweepFigures> rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    rows[{cases[i].Reference, static_cast<int>(cases[i].Fault.Call)}].Add(
        outcomes[i], cases[i].Fault.Action == "KILL");
  }
  char head[200];
  std::snprintf(head, sizeof head, "%-10s %-7s %6s %7s %7s %6s %11s %10s %9s %12s\n", "switches",
                "kind", "cases", "failed", "killed", "mixed", "miscounted", "leftovers", "bad-exit",
                "passed-over");
  std::string table = head;
  for (const auto& [key, figures] : rows)
    table += Row(references[key.first].Label, KindName(static_cast<Kind>(key.second)), figures);
  return table + Row("all", "", TotalFigures(cases, outcomes));
}

std::string ListCases(const std::vector<SweepReference>& references,
                      const std::vector<FaultCase>& cases, const std::vector<CaseOutcome>& outcomes,
                      bool (*pick)(const CaseOutcome&), size_t limit) {
  std::string text;
  size_t shown = 0;
  for (size_t i = 0; i < cases.size() && shown < limit; ++i) {
    if (!pick(outcomes[i])) continue;
    ++shown;
    text += CaseName(references, cases[i]) + ": exit " + std::to_string(outcomes[i].ExitCode) +
            "; " + outcomes[i].Detail + "\n";
  }
  return text;
}

SweepFigures TotalFigures(const std::vector<FaultCase>& cases,
                          const std::vector<CaseOutcome>& outcomes) {
  SweepFigures total;
  for (size_t i = 0; i < cases.size(); ++i) total.Add(outcomes[i], cases[i].Fault.Action == "KILL");
  return total;
}

}  // namespace faults
