// What a KORVANEX run leaves when it is killed at any step of its commit, or when a second
// run starts meanwhile, and what the next start of any program of the suite makes of it:
// every file old, or every file new, never a mix, and never a message counted twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/commit/content_crc.h"
#include "platform/commit/intent_record.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Snapshot = suite_test::FolderSnapshot;

constexpr int kKilled = 128 + SIGKILL;

fixture::Message Post(std::string from, uint8_t board) {
  return fixture::PostWithOrigin(std::move(from), board);
}

// Three areas; on a later run two of them have tallies and korvan.num points behind the
// first two messages, which the earlier run counted.
fs::path WriteBoard(bool firstRun) {
  const fs::path folder = suite_test::MakeScratchFolder("kvx-kept");
  fixture::Board board;
  board.Messages = {Post("Ann", 1), Post("Bob", 2), Post("Cid", 3),
                    Post("Ann", 1), Post("Dee", 2), Post("Bob", 3)};
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board,
                           {{1, "General"}, {2, "Sysop"}, {3, "Trade"}});
  if (!firstRun) {
    fixture::WriteTallyFile(folder / "data" / "GENERAL.DAT", 740300, {{"Ann", "", 1, 1}});
    fixture::WriteTallyFile(folder / "data" / "SYSOP.DAT", 740300, {{"Bob", "", 1, 1}});
    fixture::WriteScanPointer(folder / "korvan.num", 2);
  }
  return folder;
}

fs::path CopyOf(const fs::path& folder) {
  const fs::path copy = suite_test::MakeScratchFolder("kvx-kept-copy");
  fs::copy(folder, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return copy;
}

Snapshot RunAndLook(const fs::path& folder, const std::vector<std::string>& switches) {
  fixture::ProgramResult result = fixture::RunProgram("korvanex", switches, folder);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  return suite_test::SnapshotFolder(folder);
}

struct Variant {
  const char* Name;
  bool FirstRun;
  std::vector<std::string> Switches;
};

const Variant kVariants[] = {
    {"later run /r", false, {"/r"}},
    {"first run /r", true, {"/r"}},
    {"later run /r /n", false, {"/r", "/n"}},
    {"first run /r /n", true, {"/r", "/n"}},
};

TEST(KeptState, RunKilledAtAnyStepOfItsCommitLeavesOldOrNewState) {
  for (const Variant& variant : kVariants) {
    SCOPED_TRACE(variant.Name);
    const fs::path base = WriteBoard(variant.FirstRun);
    const Snapshot oldState = suite_test::SnapshotFolder(base);
    const fs::path reference = CopyOf(base);
    const Snapshot afterOneRun = RunAndLook(reference, variant.Switches);
    const Snapshot afterTwoRuns = RunAndLook(reference, variant.Switches);
    std::vector<std::string> cuts = {"flushed", "record"};
    for (int k = 1; k <= 40; ++k) cuts.push_back("renamed:" + std::to_string(k));
    size_t killedRuns = 0;
    for (const std::string& cut : cuts) {
      SCOPED_TRACE(cut);
      const fs::path folder = CopyOf(base);
      setenv("KVX_COMMIT_CUT", cut.c_str(), 1);
      fixture::ProgramResult cutRun = fixture::RunProgram("korvanex_cut", variant.Switches, folder);
      unsetenv("KVX_COMMIT_CUT");
      if (cutRun.ExitCode == 0) break;  // past the last rename: the run was whole
      ASSERT_EQ(cutRun.ExitCode, kKilled) << cutRun.Output;
      ++killedRuns;
      // The next start of any program settles the state; KORVACFG with no keys reads the
      // configuration and leaves without writing.
      fixture::ProgramResult nextStart = fixture::RunProgram("korvacfg", {}, folder, "");
      ASSERT_EQ(nextStart.ExitCode, 0) << nextStart.Output;
      const bool decided = cut != "flushed";
      EXPECT_TRUE(suite_test::SnapshotFolder(folder) == (decided ? afterOneRun : oldState))
          << "a mix of old and new files, or files left behind";
      // And the run after it counts every message once.
      EXPECT_TRUE(RunAndLook(folder, variant.Switches) == (decided ? afterTwoRuns : afterOneRun));
    }
    // Flushed, record, then one rename per file: korvan.num, SUMMARY.RPT, three tally
    // files, three reports, the new korvan.db (and korvanex.cfg with /n).
    EXPECT_EQ(killedRuns, 2u + 9u + (variant.Switches.size() > 1 ? 1u : 0u));
  }
}

// Starts bin/korvanex_cut in `folder` without waiting for it; its output is dropped.
pid_t StartInBackground(const fs::path& folder, const std::vector<std::string>& arguments) {
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    FILE* null = std::fopen("/dev/null", "w");
    if (null == nullptr || dup2(fileno(null), 1) < 0) _exit(126);
    std::vector<std::string> storage{(fixture::BinFolder() / "korvanex_cut").string()};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& item : storage) argv.push_back(item.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

TEST(KeptState, OverlappingRunWaitsAndCountsNothingTwice) {
  const fs::path base = WriteBoard(false);
  const fs::path reference = CopyOf(base);
  RunAndLook(reference, {"/r"});
  const Snapshot afterTwoRuns = RunAndLook(reference, {"/r"});
  const fs::path folder = CopyOf(base);
  setenv("KVX_COMMIT_CUT", "hold:1200", 1);
  const pid_t first = StartInBackground(folder, {"/r"});
  unsetenv("KVX_COMMIT_CUT");
  // The first run holds the lock once its process id is in the lock file.
  const std::string pidLine = std::to_string(first) + "\n";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (suite_test::TextOf(suite_test::ReadBytes(folder / "korvan.lck")) != pidLine &&
         std::chrono::steady_clock::now() < deadline) {
    usleep(10000);
  }
  fixture::ProgramResult second = fixture::RunProgram("korvanex", {"/r"}, folder);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(second.ExitCode, 0) << second.Output;
  EXPECT_EQ(second.Output.rfind("KORVANEX waits for the run of another program of the suite (pid " +
                                    std::to_string(first) + ") to end.\n",
                                0),
            0u)
      << second.Output;
  EXPECT_TRUE(suite_test::SnapshotFolder(folder) == afterTwoRuns);
}

// Every program completes a commit that a killed run left before it reads korvanex.cfg:
// here the commit replaces a korvanex.cfg too short to be read.
TEST(KeptState, EveryProgramCompletesAnInterruptedCommitBeforeReadingAnything) {
  struct Case {
    const char* Program;
    std::string Keys;
  };
  const Case cases[] = {{"korvanex", ""}, {"korvacfg", ""}, {"talverin", ""}, {"pinmark", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Program);
    const fs::path folder = WriteBoard(false);
    fixture::WriteMessagesRa(folder / "lists" / "MESSAGES.RA", {"General", "Sysop"});
    const std::vector<uint8_t> config = suite_test::ReadBytes(folder / "korvanex.cfg");
    const std::string temp = ".kvx~korvanex.cfg.999999.1";  // no such process
    fixture::WriteBytes(folder / temp, config);
    fixture::WriteBytes(folder / "korvanex.cfg", std::vector<uint8_t>(10, 0));
    fixture::WriteBytes(folder / dos::kIntentRecordName,
                        dos::EncodeIntentRecord({{{"./" + temp, "./korvanex.cfg", config.size(),
                                                   dos::ExtendContentCrc(0, config)}}}));
    fixture::ProgramResult result = fixture::RunProgram(c.Program, {}, folder, c.Keys);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(suite_test::ReadBytes(folder / "korvanex.cfg"), config);
    EXPECT_FALSE(fs::exists(folder / dos::kIntentRecordName));
    EXPECT_FALSE(fs::exists(folder / temp));
  }
}

}  // namespace
