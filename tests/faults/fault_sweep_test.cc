// The sweep's judgement of a board, on boards made by hand, and a spread of faults
// over the runs of a small board: every one must leave the old state or the state of
// one clean run, no temporaries, and a next run that counts every message once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/faults/fault_cases.h"
#include "tests/faults/sweep.h"
#include "tests/faults/sweep_board.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

void WriteFiles(const fs::path& board, const BoardFiles& files) {
  for (const auto& [name, bytes] : files)
    fixture::WriteBytes(board / name, suite_test::BytesOf(bytes));
}

TEST(FaultSweepTest, BoardsNeitherOldNorNewAreFound) {
  const fs::path scratch = suite_test::ScratchFolderForThisTest("fault-judge");
  WriteSweepBoard(scratch / "board", kSmallBoard);
  const SweepReference reference = MakeReference(scratch / "board", {"/r"}, scratch);
  ASSERT_NE(reference.Before, reference.Clean);
  const std::string tally = "data/Echo02Sw.DAT";
  ASSERT_TRUE(reference.Clean.contains(tally));
  struct Case {
    const char* Name;
    std::function<void(const fs::path&)> Change;  // of a copy of the untouched board
    bool Mixed, Miscounted;
  };
  const Case cases[] = {
      {"untouched", [](const fs::path&) {}, false, false},
      {"one clean run", [&](const fs::path& b) { CleanRun(reference, b); }, false, false},
      {"an area's tally put in place alone: counted twice",
       [&](const fs::path& b) { WriteFiles(b, {{tally, reference.Clean.at(tally)}}); }, true, true},
      {"the scan pointer put in place alone: messages lost",
       [&](const fs::path& b) {
         WriteFiles(b, {{"korvan.num", reference.Clean.at("korvan.num")}});
       },
       true, true},
      {"the history of the board before, beside the files of a clean run",
       [&](const fs::path& b) {
         CleanRun(reference, b);
         fs::copy_file(reference.Board / "korvan.db", b / "korvan.db",
                       fs::copy_options::overwrite_existing);
       },
       true, true},
      {"a torn tally file",
       [&](const fs::path& b) {
         WriteFiles(b, {{tally, reference.Clean.at(tally).substr(0, 70)}});
       },
       true, true},
  };
  for (const Case& c : cases) {
    const fs::path work = scratch / "work";
    CopyBoard(reference.Board, work);
    c.Change(work);
    CaseOutcome outcome;
    JudgeBoard(reference, work, outcome);
    EXPECT_EQ(outcome.Mixed, c.Mixed) << c.Name << ": " << outcome.Detail;
    EXPECT_EQ(outcome.Miscounted, c.Miscounted) << c.Name << ": " << outcome.Detail;
    EXPECT_EQ(outcome.Leftovers, 0) << c.Name;
  }
}

TEST(FaultSweepTest, SpreadOfFaultsLeavesOldOrNewState) {
  const Sweep sweep = RunSweep(/*full=*/false, /*workers=*/2);
  const SweepFigures total = TotalFigures(sweep.Cases, sweep.Outcomes);
  ASSERT_GT(total.Cases, 100);
  EXPECT_EQ(total.OperationsFailed + total.KillPoints, total.Cases)
      << "a case whose fault never happened tests nothing\n"
      << SweepSummary(sweep);
  EXPECT_EQ(FailedCount(sweep), 0u) << SweepSummary(sweep);
}

}  // namespace
}  // namespace faults
