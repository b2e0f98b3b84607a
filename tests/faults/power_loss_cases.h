// The power-loss sweep's references and cases: a recorded KORVANEX run, the states a
// crash at each point of it can leave, and what the next start of each program must
// make of them.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/faults/board_state.h"
#include "tests/faults/power_loss_model.h"
#include "tests/faults/shim_run.h"

namespace faults {

// The programs whose start follows a crash: KORVANEX with the run's switches, Pinmark,
// korvastat --json.
constexpr size_t kNextStartCount = 3;
const char* NextStartName(size_t start);
// Runs next start number `start` in `board` under the shim (clock of the swept day);
// with `adoptPid`, with the temporaries of that process renamed to its own id first, as
// when it got the id of a run that a power loss ended.
ShimRun RunNextStart(size_t start, const std::vector<std::string>& switches,
                     const std::filesystem::path& board, int adoptPid = 0);
// The tally files and korvan.num of a board.
BoardFiles KeptFilesOf(const BoardFiles& files);
// The folders of a board, relative ("" the board itself).
std::set<std::string> BoardFolders(const std::filesystem::path& board);

// A state (old or new) and what each next start makes of it.
struct StartOutcomes {
  BoardFiles Files[kNextStartCount];    // the board after the start
  std::string Output[kNextStartCount];  // its standard output (korvastat's export)
  BoardFiles Kept[kNextStartCount];     // tally files and korvan.num after a clean run
};

struct PowerLossReference {
  std::vector<std::string> Switches;
  std::string Label;          // RunLabel: the switches, "new-db" without korvan.db
  std::filesystem::path Old;  // the board before the run; never written
  std::filesystem::path New;  // after one clean run; never written
  StartOutcomes FromOld, FromNew;
  std::vector<FileOperation> Operations;  // of the recorded run
  int RecordedPid = 0;                    // the process id in its temporaries' names
};

// Records the run on a copy of `board` and runs the next starts on copies of the old and
// the new state, in `scratch`; stops the process when a clean run fails.
PowerLossReference MakePowerLossReference(const std::filesystem::path& board,
                                          const std::vector<std::string>& switches,
                                          const std::filesystem::path& scratch);

enum class CaseFamily { Flushed, Everything, RenamesKept, Mixed, MissingTemporary, PidReuse };
constexpr size_t kCaseFamilyCount = 6;
const char* CaseFamilyName(CaseFamily family);

struct CrashCase {
  size_t Reference = 0;
  CaseFamily Family = CaseFamily::Flushed;
  size_t Point = 0;        // operations applied before the crash
  StateChanges Changes;    // the state the crash left
  bool PidReused = false;  // the next start gets the crashed run's process id
  bool Renamed = false;    // some of the record's renames happened before the crash
};

// Every distinct crash state of a reference's run, per family: the four crash families
// at every crash point (`stride` > 1: every stride-th point before the commit and every
// other one of the commit); each temporary that the record names missing, once the record
// is whole and half-way through the renames; the crashed run's pid with every temporary
// there and no record yet, at the record and half-way. `points` gets the crash points and
// `states` the states before duplicates were dropped, per family.
std::vector<CrashCase> PlanCrashCases(const PowerLossReference& reference, size_t index,
                                      size_t stride, std::vector<size_t>& points,
                                      std::vector<size_t>& states);

struct CrashOutcome {
  bool Wrong[kNextStartCount] = {};
  bool Stopped[kNextStartCount] = {};  // stopped over a mix, changing nothing
  std::string Detail;
  bool AnyWrong() const;
};

// Runs each next start on a fresh copy of the crash state in `work` and judges it.
CrashOutcome RunCrashCase(const PowerLossReference& reference, const CrashCase& crash,
                          const std::filesystem::path& work);

}  // namespace faults
