// korvastat's ways to stop: one line on standard error and the exit codes of its manual
// page, nothing on standard output, and a page that is written whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvastat_test::RunKorvastat;

// A stop of korvastat's own is one line: no DOS run-time error line before it.
bool IsErrorLine(const std::string& text) {
  return std::regex_match(text, std::regex("korvastat: (can't|invalid number in) [^\n]+\n"));
}

fs::path Board(std::string_view name) {
  const fs::path folder = suite_test::ScratchFolderForThisTest(name);
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {}, {{1, "General"}, {2, "Sysop"}});
  fixture::WriteTallyFile(folder / "data" / "General.DAT", 740390, {{"Ann", "", 2, 3}});
  return folder;
}

TEST(KorvastatStopTest, EachFailureEndsWithItsCodeAndLineAndWritesNoData) {
  struct Case {
    std::string Name;
    void (*Damage)(const fs::path& folder);
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Lines;  // empty: one line of a file that can't be used
  };
  const Case cases[] = {
      {"no configuration",
       [](const fs::path& f) { fs::remove(f / "korvanex.cfg"); },
       {"--json"},
       5,
       "korvastat: KORVANEX.CFG not found: there "
       "is no korvanex.cfg in @ (the current directory) -- start the program in the folder "
       "that holds it, or make one with korvacfg\n"},
      {"short configuration",
       [](const fs::path& f) { fs::resize_file(f / "korvanex.cfg", 275); },
       {"--csv"},
       10,
       "korvastat: configuration incorrect: "
       "korvanex.cfg in @ (the current directory) can't be read: it is shorter than the 276 "
       "bytes of a configuration record: it has 275 bytes -- make it anew with korvacfg\n"},
      {"no area list",
       [](const fs::path& f) { fs::remove(f / "lists" / "AREAS.BBS"); },
       {"--json"},
       2,
       ""},
      {"no area list folder",
       [](const fs::path& f) { fs::remove_all(f / "lists"); },
       {"--json"},
       3,
       ""},
      {"tally file cut in a record",
       [](const fs::path& f) { fs::resize_file(f / "data" / "General.DAT", 4 + 65); },
       {"--json"},
       100,
       ""},
      {"tally file of two bytes",
       [](const fs::path& f) { fs::resize_file(f / "data" / "General.DAT", 2); },
       {"--csv"},
       100,
       ""},
      {"bad number in the area list",
       [](const fs::path& f) {
         fixture::WriteBytes(f / "lists" / "AREAS.BBS",
                             suite_test::BytesOf("x\r\n;\r\n1a Bad\r\n"));
       },
       {"--json"},
       106,
       ""},
      {"page into a missing folder",
       [](const fs::path&) {},
       {"--html", "nowhere/page.html"},
       3,
       ""},
      {"no form named",
       [](const fs::path&) {},
       {},
       1,
       "korvastat: name one of --json, --csv, --csv-periods, --html FILE and --packet FOLDER\n"
       "Try 'korvastat --help' for more information.\n"},
      {"unknown argument",
       [](const fs::path&) {},
       {"/r"},
       1,
       "korvastat: unknown argument '/r'\nTry 'korvastat --help' for more information.\n"},
      {"short help spelling",
       [](const fs::path&) {},
       {"-h"},
       1,
       "korvastat: unknown argument '-h'\nTry 'korvastat --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    const fs::path folder = Board("korvastat-stop");
    c.Damage(folder);
    const suite_test::FolderSnapshot before = suite_test::WholeSnapshotOf(folder);
    const korvastat_test::Run run = RunKorvastat(c.Arguments, folder);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, "") << c.Name;
    if (c.Lines.empty()) {
      EXPECT_TRUE(IsErrorLine(run.Err)) << c.Name << ": " << run.Err;
    } else {
      EXPECT_EQ(run.Err, suite_test::WithFolder(c.Lines, fs::canonical(folder).string())) << c.Name;
    }
    EXPECT_EQ(suite_test::WholeSnapshotOf(folder), before) << c.Name;
    fs::remove_all(folder);
  }
}

// A user who may only read the working folder (korvanex.cfg included) exports it: the
// export is the one the folder's owner gets.
TEST(KorvastatStopTest, UserWhoMayOnlyReadTheFolderExportsIt) {
  const fs::path folder = Board("korvastat-read-only");
  const korvastat_test::Run owner = RunKorvastat({"--json"}, folder);
  ASSERT_EQ(owner.ExitCode, 0) << owner.Err;
  // Files of mode 444 in folders of mode 555: nobody may write, everybody may read.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0555) : fs::perms(0444));
  fs::permissions(folder, fs::perms(0555));
  const fixture::ProgramResult reader =
      fixture::RunProgramUnprivileged("korvastat", {"--json"}, folder);
  EXPECT_EQ(reader.ExitCode, 0) << reader.Errors;
  EXPECT_EQ(reader.Errors, "");
  // The same export but for the moment it was made.
  const std::regex moment("\"generated\":\"[^\"]*\"");
  EXPECT_EQ(std::regex_replace(reader.Output, moment, ""),
            std::regex_replace(owner.Out, moment, ""));
  fs::permissions(folder, fs::perms::owner_all);
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
}

// A run that writes files ends with one line on standard output that says what it
// wrote, for a cron log; JSON and CSV, whose standard output is the data, add none.
TEST(KorvastatStopTest, RunThatWritesPagesSaysSoInOneLine) {
  const fs::path folder = Board("korvastat-closing");
  const korvastat_test::Run pages = RunKorvastat({"--html", "web.html"}, folder);
  EXPECT_EQ(pages.ExitCode, 0) << pages.Err;
  EXPECT_EQ(pages.Out, "korvastat: web.html and 2 area pages written, 2 messages in the period\n");
  EXPECT_EQ(pages.Err, "");
  const korvastat_test::Run json = RunKorvastat({"--json"}, folder);
  EXPECT_TRUE(json.Out.starts_with("{") && json.Out.ends_with("}\n")) << json.Out;
}

TEST(KorvastatStopTest, HelpAndVersionEndWithZero) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat");
  const korvastat_test::Run help = RunKorvastat({"--json", "--help"}, folder);
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: korvastat --json | --csv | --csv-periods | --html FILE\n", 0),
            0u)
      << help.Out;
  // --help anywhere wins over --version, and a wrong argument beside them is not looked at.
  const korvastat_test::Run helpLast = RunKorvastat({"--version", "--bogus", "--help"}, folder);
  EXPECT_EQ(helpLast.ExitCode, 0);
  EXPECT_EQ(helpLast.Out, help.Out);
  EXPECT_EQ(helpLast.Err, "");
  const korvastat_test::Run version = RunKorvastat({"--bogus", "--version"}, folder);
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "korvastat 1.40\n");
  EXPECT_TRUE(suite_test::EntriesOf(folder).empty());  // not even korvanex.cfg is needed
  fs::remove_all(folder);
}

// The pages replace old ones only when complete, the index keeps its permission bits,
// and a failed run leaves the old pages and no temporary file beside them.
TEST(KorvastatStopTest, PageIsReplacedWholeOrNotAtAll) {
  const fs::path folder = Board("korvastat-page");
  const fs::path site = suite_test::ScratchFolderForThisTest("korvastat-site");
  const fs::path page = site / "stats.html";
  fixture::WriteBytes(page, suite_test::BytesOf("old page"));
  ASSERT_EQ(chmod(page.c_str(), 0644), 0);
  const korvastat_test::Run good = RunKorvastat({"--html", page.string()}, folder);
  ASSERT_EQ(good.ExitCode, 0) << good.Err;
  const std::string text = suite_test::TextOf(suite_test::ReadBytes(page));
  EXPECT_EQ(text.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 8), "</html>\n");
  EXPECT_EQ(fs::status(page).permissions(), fs::perms(0644));
  const std::set<std::string> pages = {"stats.html", "stats-area-1.html", "stats-area-2.html"};
  EXPECT_EQ(suite_test::EntriesOf(site), pages);
  const suite_test::FolderSnapshot written = suite_test::WholeSnapshotOf(site);

  fs::resize_file(folder / "data" / "General.DAT", 5);
  const korvastat_test::Run bad = RunKorvastat({"--html=" + page.string()}, folder);
  EXPECT_EQ(bad.ExitCode, 100);
  EXPECT_EQ(suite_test::WholeSnapshotOf(site), written);

  // A read-only page (the DOS read-only attribute) is not created over.
  ASSERT_EQ(chmod(page.c_str(), 0444), 0);
  fs::resize_file(folder / "data" / "General.DAT", 4);
  const korvastat_test::Run readOnly = RunKorvastat({"--html", page.string()}, folder);
  EXPECT_EQ(readOnly.ExitCode, 5) << readOnly.Err;
  EXPECT_EQ(suite_test::WholeSnapshotOf(site), written);  // no area page replaced either
  fs::remove_all(folder);
  fs::remove_all(site);
}

}  // namespace
