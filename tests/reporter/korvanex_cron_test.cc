// KORVANEX as cron runs it for a sysop: as a user who may read the board but not write
// it, standard output to a log that ends with one line saying what the run did, and
// standard error (cron's mail) empty unless the run stopped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

fixture::Board SmallBoard(int messages) {
  fixture::Board board;
  const char* const authors[] = {"Ann", "Bob", "Cid", "Dee"};
  for (int k = 0; k < messages; ++k) {
    fixture::Message& message = board.Messages.emplace_back();
    message.Board = static_cast<uint8_t>(k % 3 == 2 ? 2 : 1);
    message.From = authors[k % 4];
  }
  return board;
}

void WriteSmallFolder(const fs::path& folder, int messages) {
  fixture::WriteTestFolder(folder, fixture::TestConfig(), SmallBoard(messages),
                           {{1, "General"}, {2, "Sysop"}, {3, "Empty"}});
}

TEST(KorvanexCronTest, ClosingLineSaysWhatTheRunDid) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("kvx-closing");
  WriteSmallFolder(folder, 6);
  struct Step {
    const char* Title;
    int MessagesAfter;  // the base is rewritten with this many messages first
    std::vector<std::string> Switches;
    const char* Closing;
  };
  const Step steps[] = {
      {"first run, korvan.num seeded",
       6,
       {"/r"},
       "KORVANEX 1.40 done: 6 new messages counted in 3 areas, 2 area reports and SUMMARY.RPT "
       "written, scan pointer 0 to 6."},
      {"nothing new",
       6,
       {"/r"},
       "KORVANEX 1.40 done: 0 new messages counted in 3 areas, 2 area reports and SUMMARY.RPT "
       "written, scan pointer 6 to 6."},
      {"one new message, no area reports",
       7,
       {},
       "KORVANEX 1.40 done: 1 new message counted in 3 areas, 0 area reports and SUMMARY.RPT "
       "written, scan pointer 6 to 7."},
      {"three more, a new period",
       10,
       {"/n", "/r"},
       "KORVANEX 1.40 done: 3 new messages counted in 3 areas, 2 area reports and SUMMARY.RPT "
       "written, scan pointer 7 to 10."},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Title);
    fixture::WriteMessageBase(folder / "msgbase", SmallBoard(step.MessagesAfter));
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", step.Switches, folder);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
    EXPECT_EQ(result.ClosingLine, step.Closing) << result.Output;
    EXPECT_TRUE(result.Output.ends_with("Thank you for using a Oskel-Quillmar product.\n"))
        << result.Output;
    EXPECT_EQ(result.Errors, "") << "a clean run writes nothing for cron to mail";
  }
}

// A stop ends the log with its error line, on a line of its own whatever the run was
// writing, and no closing line; the cause goes to standard error alone.
TEST(KorvanexCronTest, StoppedRunEndsWithTheErrorLineOnALineOfItsOwn) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("kvx-stopped-log");
  WriteSmallFolder(folder, 6);
  fs::remove_all(folder / "reports");
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_EQ(result.ClosingLine, "");
  const std::string here = fs::canonical(folder).string();
  const std::string before = result.Output.substr(0, result.Output.rfind("Runtime error"));
  EXPECT_TRUE(before.ends_with("\nWriting report for General\n")) << result.Output;
  EXPECT_TRUE(fixture::IsErrorStopAfter(result.Output, before, 3)) << result.Output;
  EXPECT_EQ(result.Errors, "korvanex: can't create reports\\General.rpt (" + here +
                               "/reports/General.rpt): path not found: there is no folder "
                               "reports in " +
                               here + "\n");
}

// The board belongs to another user and may only be read (root's files of mode 644 for a
// test run as root, files of mode 444 in a folder of mode 555 otherwise): the run counts
// as it does on a board it may write, and leaves the board as it was.
TEST(KorvanexCronTest, BoardThatMayOnlyBeReadIsCounted) {
  const fs::path readOnly = suite_test::ScratchFolderForThisTest("kvx-read-only-board");
  const fs::path writable = suite_test::ScratchFolderForThisTest("kvx-writable-board");
  WriteSmallFolder(readOnly, 6);
  WriteSmallFolder(writable, 6);
  const fs::path base = readOnly / "msgbase";
  fixture::HandToUnprivilegedUser(readOnly);
  if (geteuid() == 0) {
    ASSERT_EQ(lchown(base.c_str(), 0, 0), 0);
    for (const auto& entry : fs::directory_iterator(base)) {
      ASSERT_EQ(lchown(entry.path().c_str(), 0, 0), 0);
      ASSERT_EQ(chmod(entry.path().c_str(), 0644), 0);
    }
  } else {
    for (const auto& entry : fs::directory_iterator(base))
      ASSERT_EQ(chmod(entry.path().c_str(), 0444), 0);
    ASSERT_EQ(chmod(base.c_str(), 0555), 0);
  }
  const auto baseBefore = suite_test::SnapshotFolder(base);
  const fixture::ProgramResult result =
      fixture::RunProgramUnprivileged("korvanex", {"/r"}, readOnly);
  const fixture::ProgramResult reference = fixture::RunProgram("korvanex", {"/r"}, writable);
  ASSERT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
  EXPECT_EQ(result.Errors, "");
  EXPECT_EQ(result.ClosingLine, reference.ClosingLine);
  EXPECT_EQ(suite_test::SnapshotFolder(base), baseBefore);
  for (const char* file : {"reports/General.rpt", "reports/SUMMARY.RPT", "korvan.num"}) {
    EXPECT_EQ(suite_test::FileText(readOnly / file), suite_test::FileText(writable / file)) << file;
  }
  chmod(base.c_str(), 0755);
}

// A base this user can't read at all still stops with its number and names the file.
TEST(KorvanexCronTest, BaseThatCantBeReadStopsNamingTheFile) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("kvx-unreadable-base");
  WriteSmallFolder(folder, 6);
  fixture::HandToUnprivilegedUser(folder);
  ASSERT_EQ(chmod((folder / "msgbase" / "MSGHDR.BBS").c_str(), 0), 0);
  fixture::WriteScanPointer(folder / "korvan.num", 0);
  fixture::HandToUnprivilegedUser(folder / "korvan.num");
  const fixture::ProgramResult result = fixture::RunProgramUnprivileged("korvanex", {"/r"}, folder);
  EXPECT_EQ(result.ExitCode, 5);
  const std::string here = fs::canonical(folder).string();
  EXPECT_TRUE(result.Errors.starts_with("korvanex: can't open msgbase\\MSGHDR.BBS (" + here +
                                        "/msgbase/MSGHDR.BBS): access denied: "))
      << result.Errors;
  EXPECT_EQ(result.ClosingLine, "");
}

// A run as root in the statistics user's folder (a sysop trying a command by hand) leaves
// every file it replaces or makes with that user's owner, group and mode, so the next
// night's run as that user goes on as before.
TEST(KorvanexCronTest, RunAsRootLeavesTheFilesToTheFoldersUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run a program on another user's folder";
  const fs::path folder = suite_test::ScratchFolderForThisTest("kvx-root-run");
  WriteSmallFolder(folder, 6);
  fixture::WriteMessagesRa(folder / "lists" / "MESSAGES.RA", {"General", "Sysop"});
  fixture::WriteScanPointer(folder / "korvan.num", 2);
  fixture::HandToUnprivilegedUser(folder);
  ASSERT_EQ(chmod((folder / "korvan.num").c_str(), 0640), 0);
  const struct Step {
    const char* Program;
    std::vector<std::string> Arguments;
  } steps[] = {{"talverin", {}}, {"korvanex", {"/r"}}, {"korvanex", {"/r", "/n"}}, {"pinmark", {}}};
  for (const Step& step : steps) {
    const fixture::ProgramResult result = fixture::RunProgram(step.Program, step.Arguments, folder);
    ASSERT_EQ(result.ExitCode, 0) << step.Program << result.Output << result.Errors;
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat info;
    ASSERT_EQ(lstat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u) << entry.path();
    EXPECT_EQ(info.st_gid, 65534u) << entry.path();
  }
  struct stat pointer;
  ASSERT_EQ(stat((folder / "korvan.num").c_str(), &pointer), 0);
  EXPECT_EQ(pointer.st_mode & 07777, 0640u);
  for (const Step& step : steps) {
    const fixture::ProgramResult result =
        fixture::RunProgramUnprivileged(step.Program, step.Arguments, folder);
    EXPECT_EQ(result.ExitCode, 0) << step.Program << result.Output << result.Errors;
    EXPECT_EQ(result.Errors, "") << step.Program;
  }
}

}  // namespace
