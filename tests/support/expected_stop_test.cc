// The expected-stop check must fail for every way a procedure can miss its stop, and the
// scratch folder must leave the current directory and /tmp as it found them.
#include "tests/support/expected_stop.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace suite_test {
namespace {

namespace fs = std::filesystem;

// Ends through std::exit, which flushes the standard streams, so both lines reach the files before
// the process is gone.
void WriteBothAndExit(int code) {
  std::fputs("out line\n", stdout);
  std::fputs("error line\n", stderr);
  std::exit(code);
}

TEST(ExpectStopTest, ChildOutcomeKeepsTheStreamsApart) {
  const ChildOutcome outcome = RunInChild([] { WriteBothAndExit(7); });
  EXPECT_EQ(outcome.ExitCode, 7);
  EXPECT_FALSE(outcome.Returned);
  EXPECT_EQ(outcome.Output, "out line\n");
  EXPECT_EQ(outcome.Errors, "error line\n");
  // A procedure that returns is marked as returned and ends with kReturnedExitCode, whatever it
  // wrote before.
  const ChildOutcome returned = RunInChild([] { std::fputs("partial", stdout); });
  EXPECT_TRUE(returned.Returned);
  EXPECT_EQ(returned.ExitCode, kReturnedExitCode);
  EXPECT_EQ(returned.Output, "partial");  // flushed before the child ends
  // SIGKILL can't be caught, so the child surely ends by the signal: 128 + 9 gives 137.
  EXPECT_EQ(RunInChild([] { std::raise(SIGKILL); }).ExitCode, 128 + SIGKILL);
}

// With no texts given only the code counts, and the streams may hold anything. Code 0 is a proper
// stop too, as long as the procedure ended the process itself.
TEST(ExpectStopTest, PassesOnlyForTheCodeAndTextsAsked) {
  ExpectStop(7, [] { WriteBothAndExit(7); });
  ExpectStop(7, [] { WriteBothAndExit(7); }, OutputMatching("^out line\n$"));
  ExpectStop(7, [] { WriteBothAndExit(7); }, ErrorsMatching("error"));
  ExpectStop(0, [] { WriteBothAndExit(0); });
}

// Each case must record exactly one failure naming what went wrong.
TEST(ExpectStopTest, EachMissedStopIsAFailure) {
  // The returned case asks for 0 while its child ends with 99, and the message must still speak of
  // returning. In the signal case SIGABRT is 6, so the code is 128 + 6 = 134, and asking for 6
  // must fail.
  const struct {
    const char* Name;
    // Holds the whole ExpectStop call, so that it runs only once the failure catcher is in place.
    std::function<void()> Check;
    const char* Says;
  } cases[] = {
      {"another code", [] { ExpectStop(8, [] { WriteBothAndExit(7); }); }, "ended with 7, not 8"},
      {"returned", [] { ExpectStop(0, [] {}); }, "returned instead of stopping"},
      {"a signal", [] { ExpectStop(6, [] { std::abort(); }); }, "ended with 134, not 6"},
      {"output", [] { ExpectStop(7, [] { WriteBothAndExit(7); }, OutputMatching("error")); },
       "standard output: \"error\" does not match"},
      {"errors", [] { ExpectStop(7, [] { WriteBothAndExit(7); }, ErrorsMatching("^out")); },
       "standard error: \"^out\" does not match"},
      {"bad expression", [] { ExpectStop(7, [] { WriteBothAndExit(7); }, ErrorsMatching("(")); },
       "does not compile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter catcher(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // While the catcher lives, failures go into the array and not to the real test. The block
      // ends before the assertions below, so that their own failures count again.
      c.Check();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.Says), std::string::npos)
        << failures.GetTestPartResult(0).message();
  }
}

TEST(ScratchFolderTest, IsTheCurrentDirectoryAndGoesAwayAfter) {
  const fs::path before = fs::current_path();
  fs::path made;
  {
    // The inner block ends the folder's life before the last two checks, which look at what its
    // destructor leaves behind.
    ScratchFolder folder("support-test");
    made = folder.Path;
    EXPECT_EQ(fs::current_path(), made);
    // A relative path, which lands in the scratch folder only because that is the current
    // directory.
    PutFile("deep/inside/file.txt", "text");
    // Entries can't be removed from a folder without write permission, so the clean-up has to cope
    // with that as well.
    fs::permissions("deep", fs::perms::owner_read | fs::perms::owner_exec);  // read-only
    EXPECT_EQ(FileText(made / "deep/inside/file.txt"), "text");
    EXPECT_EQ(EntriesOf("."), std::set<std::string>{"deep"});
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(made));
}

// Of the three files only korvan.lck is passed over; the hidden temporary file is still listed, so
// a run that leaves one behind is noticed.
TEST(FolderListingTest, RunLockPassedOverUnlessAllAreAsked) {
  ScratchFolder folder;
  PutFile("korvan.lck", "1");
  PutFile(".kvx~A.DAT", "temp");
  PutFile("data/A.DAT", "tally");
  EXPECT_EQ(EntriesOf("."), (std::set<std::string>{".kvx~A.DAT", "data"}));
  EXPECT_EQ(AllEntriesOf("."), (std::set<std::string>{".kvx~A.DAT", "data", "korvan.lck"}));
  // A snapshot holds regular files only, so the data folder shows up just as part of the name
  // data/A.DAT.
  EXPECT_EQ(SnapshotFolder("."), (FolderSnapshot{{".kvx~A.DAT", "temp"}, {"data/A.DAT", "tally"}}));
}

}  // namespace
}  // namespace suite_test
