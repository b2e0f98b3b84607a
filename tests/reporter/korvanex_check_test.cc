// korvanex --check: one line per finding, exit 0 only when every line is ok, and the
// working folder exactly as it was afterwards, whatever it found.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs `korvanex --check` as an unprivileged user and compares its lines with the expected ones.
// Each test starts from the folder built here, which has three messages in one area and a scan
// pointer of 1, and passes the check as it stands; the tests then leave it alone, break it in one
// way, or change a file's owner. Handing the folder over comes last, once its files are written,
// so a test that writes the pointer file afterwards has to hand that file over itself. The first
// two tests also take a snapshot just before the run and another after it, to show that the check
// changed nothing.
fs::path GoodFolder(std::string_view name) {
  const fs::path folder = suite_test::ScratchFolderForThisTest(name);
  fixture::Board board;
  for (const char* from : {"Ann", "Bob", "Cid"})
    board.Messages.push_back(fixture::PostWithOrigin(from, 1));
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board, {{1, "General"}});
  fixture::WriteScanPointer(folder / "korvan.num", 1);
  fixture::HandToUnprivilegedUser(folder);
  return folder;
}

// The newline that ends the output adds no entry, but an empty line in the middle stays as an
// empty string and so fails a comparison.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(KorvanexCheckTest, GoodSetupIsAllOk) {
  const fs::path folder = GoodFolder("kvx-check-good");
  const auto before = suite_test::SnapshotFolder(folder);
  const fixture::ProgramResult result =
      fixture::RunProgramUnprivileged("korvanex", {"--check"}, folder);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(result.Errors, "");
  // The program prints resolved paths, so a scratch folder reached through a symbolic link has to
  // be resolved here too, or the lines would differ.
  const std::string here = fs::canonical(folder).string();
  // Compared as a whole, so the order of the lines counts and an extra one fails. The reports
  // folder is named twice because area reports and summary both go there. The pointer line is ok
  // because 1 does not exceed the newest message, 3.
  const std::vector<std::string> expected = {
      "ok: korvanex.cfg in " + here +
          ": board \"Test Board\" of \"Pieter Bakker\", net address "
          "\"2:280/100\"",
      "ok: working folder (" + here + "): this user may create and replace files there",
      "ok: korvan.lck in " + here + ": not there yet; the first run makes it",
      "ok: message base msgbase: 3 message headers, MSGINFO.BBS says messages 1 to 3; "
      "MSGHDR.BBS and MSGTXT.BBS open for reading",
      "ok: area list lists\\AREAS.BBS (" + here + "/lists/AREAS.BBS): 1 area",
      "ok: data folder data (" + here + "/data): this user may create and replace files there",
      "ok: area report folder reports (" + here +
          "/reports): this user may create and replace files there",
      "ok: summary folder reports (" + here +
          "/reports): this user may create and replace files "
          "there",
      "ok: scan pointer 1 in korvan.num, newest message 3",
  };
  EXPECT_EQ(LinesOf(result.Output), expected);
  EXPECT_EQ(suite_test::SnapshotFolder(folder), before);
}

TEST(KorvanexCheckTest, EachBrokenSetupIsNamedWithItsFix) {
  struct Case {
    const char* Label;
    // Does the damage in a folder that was good until then; each entry must cause exactly one
    // problem line, so one that upsets two checks at once does not fit this table.
    std::function<void(const fs::path&)> Break;
    std::string Problem;  // the start of the one problem line, "@" for the folder
  };
  const Case cases[] = {
      {"no korvanex.cfg", [](const fs::path& f) { fs::remove(f / "korvanex.cfg"); },
       "problem: KORVANEX.CFG not found: there is no korvanex.cfg in @ (the current directory) "
       "-- start the program in the folder that holds it, or make one with korvacfg"},
      {"message base folder missing", [](const fs::path& f) { fs::remove_all(f / "msgbase"); },
       "problem: can't open msgbase\\MSGINFO.BBS (@/msgbase/MSGINFO.BBS): path not found: "
       "there is no folder msgbase in @"},
      {"data folder may not be written",
       [](const fs::path& f) { chmod((f / "data").c_str(), 0555); },
       "problem: data folder data (@/data): access denied: this user may not create files in "
       "@/data -- give it write permission there"},
      {"scan pointer above the newest message",
       [](const fs::path& f) {
         // Far above the newest message, 3, so no message in the base could pass the pointer.
         fixture::WriteScanPointer(f / "korvan.num", 13617);
         // Handed over again after the write, so that the file's owner cannot become the problem
         // the check reports.
         fixture::HandToUnprivilegedUser(f / "korvan.num");
       },
       "problem: scan pointer 13617 in korvan.num is above the newest message 3: the base looks "
       "renumbered (packed), and a run counts nothing until messages pass the pointer -- run "
       "pinmark to set it to the newest message"},
      {"korvan.num cut short",
       [](const fs::path& f) {
         // One byte where the pointer takes two, so the read ends inside the record.
         fixture::WriteBytes(f / "korvan.num", {1});
         fixture::HandToUnprivilegedUser(f / "korvan.num");
       },
       "problem: can't read korvan.num (@/korvan.num): a record ends early: the file has 1 byte"},
      {"area list names no area",
       [](const fs::path& f) { fixture::WriteAreaList(f / "lists" / "AREAS.BBS", {}); },
       "problem: area list lists\\AREAS.BBS (@/lists/AREAS.BBS): 0 areas -- run talverin, or "
       "name the areas in AREAS.BBS"},
      {"a commit cut short", [](const fs::path& f) { suite_test::PutFile(f / "korvan.int", "x"); },
       "problem: korvan.int in @: a run was stopped while it put its files in place -- start "
       "korvanex once: it finishes that first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // Built anew for each case, so the damage of one does not add to that of the next.
    const fs::path folder = GoodFolder("kvx-check-broken");
    c.Break(folder);
    // Taken after the damage, because the broken state is what the check must leave untouched.
    const auto before = suite_test::SnapshotFolder(folder);
    const fixture::ProgramResult result =
        fixture::RunProgramUnprivileged("korvanex", {"--check"}, folder);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Errors, "");
    // Puts the real folder in place of each "@": with the folder /tmp/x, "@/data" becomes
    // "/tmp/x/data".
    const std::string problem = suite_test::WithFolder(c.Problem, fs::canonical(folder).string());
    int problems = 0;
    bool named = false;
    for (const std::string& line : LinesOf(result.Output)) {
      EXPECT_TRUE(line.starts_with("ok: ") || line.starts_with("problem: ")) << line;
      if (line.starts_with("problem: ")) ++problems;
      // Only the start has to match, so a line may go on after the expected text. One hit is
      // remembered through the remaining lines.
      named = named || line.starts_with(problem);
    }
    // The count and the match are both needed: the count rules out follow-on problems, and the
    // match rules out a single problem that is the wrong one.
    EXPECT_EQ(problems, 1) << result.Output;
    EXPECT_TRUE(named) << problem << "\n" << result.Output;
    EXPECT_EQ(suite_test::SnapshotFolder(folder), before);
    fs::remove_all(folder);
  }
}

// A file a run as root left in the user's folder is named with its owner.
TEST(KorvanexCheckTest, FileOfAnotherOwnerIsNamedWithItsOwner) {
  // Giving a file to uid 0 takes root's rights, so for other users the test is skipped rather than
  // failed.
  if (geteuid() != 0) GTEST_SKIP() << "only root can leave a file of another user's";
  const fs::path folder = GoodFolder("kvx-check-owner");
  // Comes after the folder was handed over, which makes this the one file taken back by root; done
  // earlier, the hand-over would undo it.
  ASSERT_EQ(lchown((folder / "korvan.num").c_str(), 0, 0), 0);
  const fixture::ProgramResult result =
      fixture::RunProgramUnprivileged("korvanex", {"--check"}, folder);
  EXPECT_EQ(result.ExitCode, 1);
  // Searched for anywhere in the output, so this test pins neither the number of problem lines nor
  // the text that follows the owner.
  EXPECT_NE(result.Output.find("problem: can't open korvan.num (" + fs::canonical(folder).string() +
                               "/korvan.num): access denied: the file belongs to root (uid 0)"),
            std::string::npos)
      << result.Output;
}

}  // namespace
