// The power-loss sweep's references and the crash states of a recorded run.
#include "tests/faults/power_loss_cases.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "platform/commit/intent_record.h"
#include "platform/run/orphaned_temps.h"
#include "tests/faults/shim_run.h"
#include "tests/faults/sweep_board.h"
#include "tests/support/file_reads.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void StopSweep(const std::string& why, const fixture::ProgramResult& result) {
  std::fprintf(stderr, "power-loss sweep: %s (exit %d)\n%s%s\n", why.c_str(), result.ExitCode,
               result.Output.c_str(), result.Errors.c_str());
  std::abort();
}

ShimRun RunCounted(const std::string& program, const std::vector<std::string>& arguments,
                   const fs::path& board) {
  return RunUnderShim(program, arguments, board, {}, ShimClockOfDay(kSweptRunDay));
}

// The tally files and korvan.num: what the next clean run must agree on.
BoardFiles KeptFiles(const BoardFiles& files) {
  BoardFiles kept;
  for (const auto& [name, bytes] : files)
    if (name == "korvan.num" || name.starts_with("data/")) kept[name] = bytes;
  return kept;
}

std::set<std::string> FoldersOf(const fs::path& board) {
  std::set<std::string> folders{""};
  for (const auto& entry : fs::recursive_directory_iterator(board))
    if (entry.is_directory()) folders.insert(fs::relative(entry.path(), board).string());
  return folders;
}

StartOutcomes OutcomesFrom(const fs::path& state, const std::vector<std::string>& switches,
                           const fs::path& work) {
  StartOutcomes outcomes;
  for (size_t start = 0; start < kNextStartCount; ++start) {
    CopyBoard(state, work);
    const ShimRun run = RunNextStart(start, switches, work);
    if (run.Result.ExitCode != 0)
      StopSweep(std::string(NextStartName(start)) + " failed", run.Result);
    outcomes.Files[start] = SnapshotBoard(work);
    outcomes.Output[start] = run.Result.Output;
    const ShimRun clean = RunCounted("korvanex", switches, work);
    if (clean.Result.ExitCode != 0) StopSweep("a clean run failed", clean.Result);
    outcomes.Kept[start] = KeptFiles(SnapshotBoard(work));
  }
  fs::remove_all(work);
  return outcomes;
}

int PidOfTemporaries(const std::vector<FileOperation>& operations) {
  for (const FileOperation& operation : operations) {
    if (operation.What != FileOperation::Open) continue;
    if (auto owner = dos::TempOwner(fs::path(operation.Path).filename().string())) return *owner;
  }
  return 0;
}

}  // namespace

const char* NextStartName(size_t start) {
  constexpr const char* kNames[kNextStartCount] = {"korvanex", "pinmark", "korvastat"};
  return kNames[start];
}

ShimRun RunNextStart(size_t start, const std::vector<std::string>& switches, const fs::path& board,
                     int adoptPid) {
  std::vector<std::string> arguments;
  std::string program = NextStartName(start);
  if (start == 0) arguments = switches;
  if (start == 2) arguments = {"--json"};
  if (adoptPid != 0) {  // the heir takes over the crashed run's temporaries, then starts it
    arguments.insert(arguments.begin(), {std::to_string(adoptPid), program});
    program = "power_loss_heir";
  }
  return RunCounted(program, arguments, board);
}

const char* CaseFamilyName(CaseFamily family) {
  constexpr const char* kNames[kCaseFamilyCount] = {
      "only what was flushed",   "everything (as a kill)",    "renames kept, data lost",
      "mixed folder operations", "a named temporary missing", "pid of the crashed run"};
  return kNames[static_cast<size_t>(family)];
}

PowerLossReference MakePowerLossReference(const fs::path& board,
                                          const std::vector<std::string>& switches,
                                          const fs::path& scratch) {
  PowerLossReference reference;
  reference.Switches = switches;
  reference.Label = RunLabel(board, switches);
  reference.Old = board;
  // The label as a name of the scratch folders: "/r new-db" gives "r-new-db".
  std::string tag;
  for (const char c : reference.Label) {
    if (c != '/') tag += c == ' ' ? '-' : c;
  }
  reference.New = scratch / ("new-" + tag);
  CopyBoard(board, reference.New);
  const ShimRun clean = RunCounted("korvanex", switches, reference.New);
  if (clean.Result.ExitCode != 0) StopSweep("a clean run failed", clean.Result);
  const fs::path recorded = scratch / ("recorded-" + tag);
  const fs::path log = scratch / ("recorded-" + tag + ".log");
  CopyBoard(board, recorded);
  fs::remove(log);
  setenv("FAULT_SHIM_LOG", log.c_str(), 1);
  const ShimRun run = RunCounted("korvanex", switches, recorded);
  unsetenv("FAULT_SHIM_LOG");
  if (run.Result.ExitCode != 0) StopSweep("the recorded run failed", run.Result);
  if (SnapshotBoard(recorded) != SnapshotBoard(reference.New))
    StopSweep("the recorded run differs from a clean one", run.Result);
  if (!ReadFileOperations(log, fs::canonical(recorded), reference.Operations))
    StopSweep("the log of the recorded run is cut short", run.Result);
  reference.RecordedPid = PidOfTemporaries(reference.Operations);
  fs::remove_all(recorded);
  reference.FromOld = OutcomesFrom(board, switches, scratch / ("work-" + tag));
  reference.FromNew = OutcomesFrom(reference.New, switches, scratch / ("work-" + tag));
  return reference;
}

BoardFiles KeptFilesOf(const BoardFiles& files) { return KeptFiles(files); }

std::set<std::string> BoardFolders(const fs::path& board) { return FoldersOf(board); }

}  // namespace faults
