// A program started in a folder without korvanex.cfg stops with 5 and leaves the folder
// as it found it: no korvan.lck of its own, and one that was there still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(MissingConfiguration, ProgramLeavesNoLockFileBehind) {
  for (const char* program : {"korvanex", "talverin", "pinmark"}) {
    for (bool earlierLock : {false, true}) {
      SCOPED_TRACE(std::string(program) + (earlierLock ? ", korvan.lck of an earlier run" : ""));
      const fs::path folder = suite_test::ScratchFolderForThisTest("no-config");
      if (earlierLock) suite_test::PutFile(folder / "korvan.lck", "4321\n");
      const fixture::ProgramResult result = fixture::RunProgram(program, {"/r"}, folder);
      EXPECT_EQ(result.ExitCode, 5) << result.Output;
      EXPECT_NE(result.Output.find("KORVANEX.CFG Not found, exiting errorlevel 5"),
                std::string::npos)
          << result.Output;
      if (earlierLock) {
        // Not this run's to remove; it holds the last holder's process id, as always.
        EXPECT_EQ(suite_test::AllEntriesOf(folder), std::set<std::string>{"korvan.lck"});
      } else {
        EXPECT_EQ(suite_test::AllEntriesOf(folder), std::set<std::string>{});
      }
      fs::remove_all(folder);
    }
  }
}

// Started in a folder this user may not write, the program still says first that there
// is no korvanex.cfg here: the folder is no working folder, whatever its permissions.
TEST(MissingConfiguration, FolderThatMayNotBeWrittenIsToldAsMissingConfiguration) {
  for (const char* program : {"korvanex", "talverin", "pinmark"}) {
    SCOPED_TRACE(program);
    const fs::path folder = suite_test::ScratchFolderForThisTest("no-config-read-only");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const fixture::ProgramResult result = fixture::RunProgramUnprivileged(program, {}, folder);
    EXPECT_EQ(result.ExitCode, 5) << result.Output << result.Errors;
    EXPECT_EQ(result.Errors, std::string(program) +
                                 ": KORVANEX.CFG not found: there is no korvanex.cfg in " +
                                 fs::canonical(folder).string() +
                                 " (the current directory) -- start the program in the folder "
                                 "that holds it, or make one with korvacfg\n");
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
  }
}

}  // namespace
