// The board that the fault sweep runs on: the state an earlier run left (korvan.num,
// tally files, area reports, SUMMARY.RPT) and new messages since, in an area list that
// also names one area the earlier run did not know.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace faults {

struct SweepBoardShape {
  int Areas;  // boards 1 to Areas carry messages
  int Authors;
  int EarlierMessages;  // the messages the earlier run counted
  int Messages;         // all messages of the base
};

// The sweep of scripts/fault_sweep.sh, and the spread that the test command runs.
constexpr SweepBoardShape kFullBoard = {20, 400, 2600, 4000};
constexpr SweepBoardShape kSmallBoard = {5, 40, 150, 240};

// The days of 2026 (see ShimClockOfDay) of the earlier run and of the runs swept.
constexpr int kEarlierRunDay = 1;
constexpr int kSweptRunDay = 2;

// Writes the board into `folder` (created when missing) and runs the earlier
// `korvanex /r` on it; stops the process when that run fails.
void WriteSweepBoard(const std::filesystem::path& folder, const SweepBoardShape& shape);

// A copy of the sweep board in `folder` without its korvan.db: a board with tally files
// whose next run starts the history.
void CopyWithoutHistory(const std::filesystem::path& board, const std::filesystem::path& folder);

// What the sweeps' tables call the run of `switches` on `board`: the switches, and
// "new-db" where the board has no korvan.db yet.
std::string RunLabel(const std::filesystem::path& board, const std::vector<std::string>& switches);

// The boards and switches that both sweeps run: /r and /r /n on the sweep board, and /r
// on its copy without korvan.db (in `scratch`, written here).
struct SweptRun {
  std::filesystem::path Board;
  std::vector<std::string> Switches;
};
std::vector<SweptRun> SweptRuns(const std::filesystem::path& board,
                                const std::filesystem::path& scratch);

}  // namespace faults
