// Judging the next starts on a crash state: wholly old or wholly new before anything is
// counted anew, nothing left behind, and a clean run after it that agrees with one from
// the old or the new state.
#include <filesystem>

#include "platform/commit/intent_record.h"
#include "tests/faults/power_loss_cases.h"
#include "tests/support/file_reads.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr int kInterruptedRunExit = 11;  // korvastat over a korvan.int or a history to settle

// Every file of a board but the run lock (which holds the last holder's id).
BoardFiles WithoutLock(const fs::path& board) {
  BoardFiles files = suite_test::SnapshotFolder(board);
  files.erase("korvan.lck");
  return files;
}

bool OneOf(const BoardFiles& seen, const BoardFiles& one, const BoardFiles& other) {
  return seen == one || seen == other;
}

void Note(CrashOutcome& outcome, size_t start, const std::string& what) {
  outcome.Wrong[start] = true;
  outcome.Detail += std::string(NextStartName(start)) + ": " + what + "; ";
}

// The one stop that is right: a named temporary is gone after some renames happened, so
// that the folders hold a mix that no start can settle; the stop says so and changes
// nothing.
bool StoppedOverMix(const CrashCase& crash, const ShimRun& run, const BoardFiles& before,
                    const fs::path& work) {
  return crash.Family == CaseFamily::MissingTemporary && crash.Renamed &&
         run.Result.Output.find("Runtime error") != std::string::npos &&
         run.Result.Errors.find("mix of two runs") != std::string::npos &&
         WithoutLock(work) == before;
}

// The start itself; false when there is nothing more to judge after it.
bool JudgeStart(const PowerLossReference& reference, const CrashCase& crash, size_t start,
                const ShimRun& run, const BoardFiles& before, const fs::path& work,
                CrashOutcome& outcome) {
  const int exit = run.Result.ExitCode;
  if (start == 2) {  // korvastat only reads
    if (exit == kInterruptedRunExit && fs::exists(work / dos::kIntentRecordName)) return true;
    // Over a history that a stopped run left to settle (its journal, an unproven run).
    if (exit == kInterruptedRunExit &&
        (fs::exists(work / "korvan.db-journal") ||
         run.Result.Errors.find("korvan.db unsettled") != std::string::npos))
      return true;
    if (exit != 0)
      Note(outcome, start, "exit " + std::to_string(exit));
    else if (run.Result.Output != reference.FromOld.Output[start] &&
             run.Result.Output != reference.FromNew.Output[start])
      Note(outcome, start, "exported neither the old nor the new tallies");
    return true;
  }
  if (exit != 0) {
    if (StoppedOverMix(crash, run, before, work))
      outcome.Stopped[start] = true;
    else
      Note(outcome, start, "exit " + std::to_string(exit) + " " + run.Result.Errors);
    return false;
  }
  const std::vector<std::string> left = TemporariesUnder(work);
  if (!left.empty()) Note(outcome, start, "left " + left.front());
  if (fs::exists(work / dos::kIntentRecordName)) Note(outcome, start, "left korvan.int");
  if (!OneOf(SnapshotBoard(work), reference.FromOld.Files[start], reference.FromNew.Files[start]))
    Note(outcome, start, "exit 0 over a state neither old nor new");
  return true;
}

}  // namespace

bool CrashOutcome::AnyWrong() const {
  for (bool wrong : Wrong)
    if (wrong) return true;
  return false;
}

CrashOutcome RunCrashCase(const PowerLossReference& reference, const CrashCase& crash,
                          const fs::path& work) {
  CrashOutcome outcome;
  for (size_t start = 0; start < kNextStartCount; ++start) {
    MaterializeState(reference.Old, crash.Changes, work);
    const BoardFiles before = WithoutLock(work);
    const ShimRun run =
        RunNextStart(start, reference.Switches, work, crash.PidReused ? reference.RecordedPid : 0);
    if (!JudgeStart(reference, crash, start, run, before, work, outcome)) continue;
    const BoardFiles settled = WithoutLock(work);
    const ShimRun clean = RunNextStart(0, reference.Switches, work);
    const BoardFiles kept = KeptFilesOf(SnapshotBoard(work));
    if (clean.Result.ExitCode != 0 && StoppedOverMix(crash, clean, settled, work))
      outcome.Stopped[start] = true;
    else if (clean.Result.ExitCode != 0)
      Note(outcome, start,
           "the clean run after it ended with " + std::to_string(clean.Result.ExitCode));
    else if (!OneOf(kept, reference.FromOld.Kept[start], reference.FromNew.Kept[start]))
      Note(outcome, start, "the clean run after it counted messages twice or lost them");
    if (clean.Result.ExitCode == 0 && !TemporariesUnder(work).empty())
      Note(outcome, start, "temporaries after the clean run");
  }
  fs::remove_all(work);
  return outcome;
}

}  // namespace faults
