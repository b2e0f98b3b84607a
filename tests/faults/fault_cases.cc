// Running and judging one case of the fault sweep.
#include "tests/faults/fault_cases.h"

#include <cstdio>
#include <cstdlib>

#include "tests/faults/sweep_board.h"

namespace faults {

namespace fs = std::filesystem;

ShimRun CleanRun(const SweepReference& reference, const fs::path& board) {
  return RunUnderShim("korvanex", reference.Switches, board, {}, ShimClockOfDay(kSweptRunDay));
}

namespace {

// The first few names, for the words of an outcome.
std::string Joined(const std::vector<std::string>& names) {
  constexpr size_t kShown = 6;
  std::string text;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) text += (i == 0 ? "" : " ") + names[i];
  if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

[[noreturn]] void StopSweep(const std::string& why, const fixture::ProgramResult& result) {
  std::fprintf(stderr, "fault sweep: %s (exit %d)\n%s\n", why.c_str(), result.ExitCode,
               result.Output.c_str());
  std::abort();
}

// Does the output end with the run-time error line of the exit code, or with one of
// the configuration stops that the programs test themselves?
bool EndsAsItsExitCode(const fixture::ProgramResult& result) {
  char head[32];
  std::snprintf(head, sizeof head, "Runtime error %03d at ", result.ExitCode);
  if (result.Output.find(head) != std::string::npos) return true;
  if (result.ExitCode == 5)
    return result.Output.find("KORVANEX.CFG Not found") != std::string::npos;
  if (result.ExitCode == 10)
    return result.Output.find("Configuration Incorrect") != std::string::npos;
  return false;
}

void JudgeExit(const ShimFault& fault, const ShimRun& run, CaseOutcome& outcome) {
  constexpr int kKilled = 128 + 9;
  const bool kill = fault.Action == "KILL";
  outcome.ExitCode = run.Result.ExitCode;
  outcome.Fired = kill ? run.Result.ExitCode == kKilled : run.Counts.Fired;
  if (kill && outcome.Fired) return;
  if (run.Result.ExitCode == 0) {
    outcome.PassedOver = outcome.Fired;
    return;
  }
  if (!EndsAsItsExitCode(run.Result)) {
    outcome.BadExit = true;
    outcome.Detail += "exit " + std::to_string(run.Result.ExitCode) + " without its line; ";
  }
}

}  // namespace

fixture::ProgramResult StartNextProgram(const fs::path& board) {
  return fixture::RunProgram("korvacfg", {}, board, "");
}

SweepReference MakeReference(const fs::path& board, const std::vector<std::string>& switches,
                             const fs::path& scratch) {
  SweepReference reference;
  reference.Switches = switches;
  reference.Label = RunLabel(board, switches);
  reference.Board = board;
  reference.Before = SnapshotBoard(board);
  const fs::path copy = scratch / "reference";
  CopyBoard(board, copy);
  for (int round = 1; round <= 2; ++round) {
    const ShimRun run = CleanRun(reference, copy);
    if (run.Result.ExitCode != 0) StopSweep("a clean run failed", run.Result);
    if (!TemporariesUnder(copy).empty()) StopSweep("a clean run left temporaries", run.Result);
    (round == 1 ? reference.Clean : reference.CleanTwice) = SnapshotBoard(copy);
    if (round == 1) reference.Counts = run.Counts;
  }
  fs::remove_all(copy);
  return reference;
}

CaseOutcome RunFaultCase(const SweepReference& reference, const ShimFault& fault,
                         const fs::path& work) {
  CaseOutcome outcome;
  CopyBoard(reference.Board, work);
  const ShimRun faulted =
      RunUnderShim("korvanex", reference.Switches, work, fault, ShimClockOfDay(kSweptRunDay));
  JudgeExit(fault, faulted, outcome);
  JudgeBoard(reference, work, outcome);
  return outcome;
}

void JudgeBoard(const SweepReference& reference, const fs::path& work, CaseOutcome& outcome) {
  const fixture::ProgramResult start = StartNextProgram(work);
  if (start.ExitCode != 0) {
    outcome.BadExit = true;
    outcome.Detail += "next start ended with " + std::to_string(start.ExitCode) + "; ";
  }
  const std::vector<std::string> temporaries = TemporariesUnder(work);
  outcome.Leftovers = static_cast<int>(temporaries.size());
  if (!temporaries.empty()) outcome.Detail += "left " + Joined(temporaries) + "; ";
  const BoardFiles settled = SnapshotBoard(work);
  const StateMatch match = MatchState(settled, reference.Before, reference.Clean);
  if (match == StateMatch::Mixed) {
    outcome.Mixed = true;
    outcome.Detail += "mixed: new " + Joined(DifferingFiles(settled, reference.Before)) +
                      " / not new " + Joined(DifferingFiles(settled, reference.Clean)) + "; ";
  }
  const ShimRun again = CleanRun(reference, work);
  const BoardFiles after = SnapshotBoard(work);
  const BoardFiles& expected = match == StateMatch::New ? reference.CleanTwice : reference.Clean;
  const bool asExpected =
      after == expected || (match == StateMatch::Mixed && after == reference.CleanTwice);
  if (again.Result.ExitCode != 0 || !asExpected) {
    outcome.Miscounted = true;
    outcome.Detail += "next clean run (exit " + std::to_string(again.Result.ExitCode) +
                      ") differs in " + Joined(DifferingFiles(after, expected)) + "; ";
  }
  const int temporariesAfter = static_cast<int>(TemporariesUnder(work).size());
  if (temporariesAfter > outcome.Leftovers) {
    outcome.Leftovers = temporariesAfter;
    outcome.Detail += "the clean run after it left temporaries; ";
  }
}

}  // namespace faults
