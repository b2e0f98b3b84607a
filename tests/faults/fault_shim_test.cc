// The fault shim reaches the calls of a real KORVANEX run: it counts the files of its
// folder only, fails the call it is told to with the errno it is told, kills the run at
// a call, pins the clock, and keeps the kernel's submission ring out of its way.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <linux/io_uring.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/faults/shim_run.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// Three areas with a message each, and a scan pointer from an earlier run.
fs::path ThreeAreaBoard() {
  const fs::path folder = suite_test::ScratchFolderForThisTest("fault-shim");
  fixture::Board board;
  for (uint8_t area = 1; area <= 3; ++area) {
    fixture::Message message;
    message.Board = area;
    message.From = "Author " + std::to_string(area);
    message.OriginLine = " * Origin: Node (2:280/" + std::to_string(area) + ")";
    board.Messages.push_back(message);
  }
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board,
                           {{1, "One"}, {2, "Two"}, {3, "Three"}});
  fixture::WriteScanPointer(folder / "korvan.num", 0);
  return folder;
}

const time_t kDayTwo = ShimClockOfDay(2);

TEST(FaultShimTest, FailedCallStopsTheRunWithItsErrorNumber) {
  const ShimRun clean = RunUnderShim("korvanex", {"/r"}, ThreeAreaBoard(), {}, kDayTwo);
  ASSERT_EQ(clean.Result.ExitCode, 0) << clean.Result.Output;
  ASSERT_TRUE(clean.Counts.Written);
  struct Case {
    Kind Call;
    bool Last;  // the last call of its kind in a clean run, else the first
    const char* Action;
    int ExitCode;
  };
  const Case cases[] = {
      {Kind::Write, true, "ENOSPC", 101}, {Kind::Flush, false, "EIO", 162},
      {Kind::Flush, true, "EIO", 162},    {Kind::Rename, false, "EROFS", 150},
      {Kind::Rename, true, "EACCES", 5},  {Kind::Read, true, "EIO", 162},
  };
  for (const Case& c : cases) {
    const long at = c.Last ? clean.Counts.Of(c.Call) : 1;
    const std::string name =
        std::string(KindName(c.Call)) + " " + std::to_string(at) + " " + c.Action;
    const ShimRun run =
        RunUnderShim("korvanex", {"/r"}, ThreeAreaBoard(), {c.Call, at, c.Action}, kDayTwo);
    EXPECT_EQ(run.Result.ExitCode, c.ExitCode) << name << "\n" << run.Result.Output;
    char line[32];
    std::snprintf(line, sizeof line, "Runtime error %03d at ", c.ExitCode);
    EXPECT_NE(run.Result.Output.find(line), std::string::npos) << name;
    EXPECT_TRUE(run.Counts.Fired) << name;
    // The commit's flushes are issued together: a failed one stops the run once they are
    // all done, before any rename (the last flush is a folder's, after the renames).
    EXPECT_LE(run.Counts.Of(c.Call), c.Call == Kind::Flush ? clean.Counts.Of(c.Call) : at) << name;
    if (c.Call == Kind::Flush && !c.Last) {
      EXPECT_EQ(run.Counts.Of(Kind::Rename), 0) << name;
    }
  }
}

// The flushes go out several at once, and each result is still looked at: whichever
// flush fails (a temporary's, the record's, its folder's, a folder's after the renames),
// the run stops with the error of a failed flush.
TEST(FaultShimTest, EveryFailedFlushStopsTheRun) {
  const ShimRun clean = RunUnderShim("korvanex", {"/r"}, ThreeAreaBoard(), {}, kDayTwo);
  ASSERT_EQ(clean.Result.ExitCode, 0) << clean.Result.Output;
  ASSERT_GT(clean.Counts.Of(Kind::Flush), 8);
  for (long at = 1; at <= clean.Counts.Of(Kind::Flush); ++at) {
    const ShimRun run =
        RunUnderShim("korvanex", {"/r"}, ThreeAreaBoard(), {Kind::Flush, at, "EIO"}, kDayTwo);
    EXPECT_TRUE(run.Counts.Fired) << "flush " << at;
    EXPECT_EQ(run.Result.ExitCode, 162) << "flush " << at << "\n" << run.Result.Output;
    EXPECT_NE(run.Result.Output.find("Runtime error 162 at "), std::string::npos) << at;
  }
}

TEST(FaultShimTest, KillEndsTheRunAtTheCall) {
  for (Kind call : {Kind::Open, Kind::Write, Kind::Rename}) {
    const ShimRun run =
        RunUnderShim("korvanex", {"/r"}, ThreeAreaBoard(), {call, 2, "KILL"}, kDayTwo);
    EXPECT_EQ(run.Result.ExitCode, 128 + 9) << KindName(call) << "\n" << run.Result.Output;
    EXPECT_FALSE(run.Counts.Written) << KindName(call);
    EXPECT_EQ(run.Result.Output.find("Runtime error"), std::string::npos) << KindName(call);
  }
}

TEST(FaultShimTest, CountsOnlyTheFilesBelowItsFolder) {
  const fs::path board = ThreeAreaBoard();
  const ShimRun whole = RunUnderShim("korvanex", {"/r"}, board, {}, kDayTwo);
  const ShimRun data = RunUnderShim("korvanex", {"/r"}, ThreeAreaBoard(), {}, kDayTwo,
                                    board.parent_path() / "no-such-folder-here");
  fs::path other = ThreeAreaBoard();
  const ShimRun tallies = RunUnderShim("korvanex", {"/r"}, other, {}, kDayTwo, other / "data");
  ASSERT_EQ(whole.Result.ExitCode, 0) << whole.Result.Output;
  ASSERT_EQ(tallies.Result.ExitCode, 0) << tallies.Result.Output;
  // Each tally file of the data folder is put in place once; korvan.num, SUMMARY.RPT
  // and the reports are outside it.
  EXPECT_EQ(tallies.Counts.Of(Kind::Rename), 3);
  // The shim sees every flush of them, the commit's included (they don't go through the
  // kernel's submission ring while it is loaded): each tally file's data once, and the
  // data folder before the intent record and after the renames.
  EXPECT_EQ(tallies.Counts.Of(Kind::Flush), 3 + 2);
  EXPECT_GE(whole.Counts.Of(Kind::Rename), 3 + 2 + 3);
  EXPECT_LT(tallies.Counts.Of(Kind::Open), whole.Counts.Of(Kind::Open));
  EXPECT_LT(tallies.Counts.Of(Kind::Write), whole.Counts.Of(Kind::Write));
  EXPECT_GT(whole.Counts.Of(Kind::Read), 0);
  EXPECT_GT(whole.Counts.Of(Kind::Flush), 0);
  EXPECT_GT(whole.Counts.Of(Kind::Close), 0);
  for (int kind = 0; kind < kKindCount; ++kind)
    EXPECT_EQ(data.Counts.PerKind[static_cast<size_t>(kind)], 0)
        << KindName(static_cast<Kind>(kind));
}

// Flushes through the ring would pass the shim by: once it is loaded, the kernel refuses
// to set one up, as a kernel without it does, however the call is made.
TEST(FaultShimTest, TheKernelRefusesTheRingOnceTheShimIsLoaded) {
  const auto ringSetUp = [] {
    io_uring_params parameters{};
    const long fd = syscall(__NR_io_uring_setup, 4, &parameters);
    if (fd >= 0) close(static_cast<int>(fd));
    return fd >= 0 ? 0 : errno;
  };
  if (ringSetUp() != 0) GTEST_SKIP() << "this kernel gives no ring to refuse";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (dlopen(ShimLibrary().c_str(), RTLD_NOW | RTLD_LOCAL) == nullptr) _exit(2);
    _exit(ringSetUp() == ENOSYS ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the ring was set up, 2: the shim did not load";
}

TEST(FaultShimTest, ClockShowsItsDay) {
  const struct {
    int Day;
    const char* Date;
  } cases[] = {{2, "to Fri, Jan  2, 2026"}, {40, "to Mon, Feb  9, 2026"}};
  for (const auto& c : cases) {
    const fs::path board = ThreeAreaBoard();
    const ShimRun run = RunUnderShim("korvanex", {}, board, {}, ShimClockOfDay(c.Day));
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;
    const std::string summary =
        suite_test::TextOf(suite_test::ReadBytes(board / "reports" / "SUMMARY.RPT"));
    EXPECT_NE(summary.find(c.Date), std::string::npos) << summary;
    EXPECT_NE(run.Result.Output.find("Time elapsed: 0 Seconds."), std::string::npos);
  }
}

}  // namespace
}  // namespace faults
