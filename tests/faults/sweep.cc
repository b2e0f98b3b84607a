// The fault sweep from the board to the figures.
#include "tests/faults/sweep.h"

#include "tests/faults/sweep_board.h"
#include "tests/faults/sweep_plan.h"
#include "tests/faults/sweep_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/scratch_folder.h"

namespace faults {

Sweep RunSweep(bool full, int workers) {
  namespace fs = std::filesystem;
  const fs::path scratch = suite_test::MakeScratchFolder(full ? "fault-sweep" : "fault-spread");
  const fs::path board = scratch / "board";
  WriteSweepBoard(board, full ? kFullBoard : kSmallBoard);
  Sweep sweep;
  for (const SweptRun& run : SweptRuns(board, scratch))
    sweep.References.push_back(MakeReference(run.Board, run.Switches, scratch));
  sweep.Cases = ExpandPlan(full ? FullPlan() : SpreadPlan(), sweep.References);
  sweep.Outcomes = RunCasesInParallel(sweep.References, sweep.Cases, workers, scratch);
  return sweep;
}

std::string SweepSummary(const Sweep& sweep) {
  std::string text;
  for (const SweepReference& reference : sweep.References) {
    text += "clean run " + reference.Label + ":";
    for (int kind = 0; kind < kKindCount; ++kind) {
      text += std::string(" ") + KindName(static_cast<Kind>(kind)) + " " +
              std::to_string(reference.Counts.PerKind[static_cast<size_t>(kind)]);
    }
    text += "\n";
  }
  text += SweepTable(sweep.References, sweep.Cases, sweep.Outcomes);
  const std::string failed = ListCases(
      sweep.References, sweep.Cases, sweep.Outcomes,
      [](const CaseOutcome& outcome) { return outcome.Failed(); }, 40);
  if (!failed.empty()) text += "first failed cases:\n" + failed;
  const std::string passedOver = ListCases(
      sweep.References, sweep.Cases, sweep.Outcomes,
      [](const CaseOutcome& outcome) { return outcome.PassedOver && !outcome.Failed(); }, 40);
  if (!passedOver.empty()) text += "faults after which the run ended with 0:\n" + passedOver;
  return text;
}

size_t FailedCount(const Sweep& sweep) {
  size_t failed = 0;
  for (const CaseOutcome& outcome : sweep.Outcomes) failed += outcome.Failed();
  return failed;
}

}  // namespace faults
