// KORVANEX in a board folder that is set up wrong: the screen output and exit code are
// what they always were, and standard error gets one line saying which file and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using suite_test::WithFolder;

constexpr std::string_view kTitle = "\nQuillmar's Little Hudson Messagebase Traffic Report\n\n";
// The screen output of a run up to the reading of the area list and the message base.
const std::string kBeforeTheAreas = std::string(kTitle) + "Version 1.40, Fri, Jul  3, 1992\n\n\n";

fs::path BoardFolder(const shared::ConfigRecord& config) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("kvx-report");
  fixture::Board board;
  board.Messages.resize(3);
  fixture::WriteTestFolder(folder, config, board, {{1, "General"}});
  return fs::canonical(folder);
}

shared::ConfigRecord ConfigWithMessageBase(std::string_view path) {
  shared::ConfigRecord config = fixture::TestConfig();
  config.MessageBasePath.Assign(path);
  return config;
}

struct SetUpFault {
  std::string Name;
  shared::ConfigRecord Config;
  std::function<void(const fs::path&)> Spoil;
  int ExitCode;
  std::string Report;  // the whole line on standard error; "@" is the board folder
};

TEST(KorvanexReportLineTest, NamesTheFileThatStoppedTheRun) {
  const SetUpFault cases[] = {
      {"message-base folder missing", fixture::TestConfig(),
       [](const fs::path& folder) { fs::remove_all(folder / "msgbase"); }, 3,
       "korvanex: can't open msgbase\\MSGINFO.BBS (@/msgbase/MSGINFO.BBS): path not found: "
       "there is no folder msgbase in @\n"},
      {"drive C: without a dosdevices link", ConfigWithMessageBase("C:\\RA\\MSGBASE"),
       [](const fs::path&) {}, 3,
       "korvanex: can't open C:\\RA\\MSGBASE\\MSGINFO.BBS "
       "(@/dosdevices/c:/RA/MSGBASE/MSGINFO.BBS): "
       "path not found: there is no drive C: (no folder dosdevices in @) -- make dosdevices/c: "
       "in @ a link to the drive's root\n"},
      {"MSGINFO.BBS missing", fixture::TestConfig(),
       [](const fs::path& folder) { fs::remove(folder / "msgbase" / "MSGINFO.BBS"); }, 2,
       "korvanex: can't open msgbase\\MSGINFO.BBS (@/msgbase/MSGINFO.BBS): file not found: "
       "there is no file MSGINFO.BBS in @/msgbase\n"},
      {"AREAS.BBS missing", fixture::TestConfig(),
       [](const fs::path& folder) { fs::remove(folder / "lists" / "AREAS.BBS"); }, 2,
       "korvanex: can't open lists\\AREAS.BBS (@/lists/AREAS.BBS): file not found: there is no "
       "file AREAS.BBS in @/lists\n"},
  };
  for (const SetUpFault& c : cases) {
    const fs::path folder = BoardFolder(c.Config);
    c.Spoil(folder);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Name;
    EXPECT_TRUE(fixture::ErrorStopAfter(result.Output, kBeforeTheAreas, c.ExitCode)) << c.Name;
    EXPECT_EQ(result.Errors, WithFolder(c.Report, folder.string())) << c.Name;
    fs::remove_all(folder);
  }
}

// The configuration stops keep their lines and say where korvanex.cfg was looked for.
TEST(KorvanexReportLineTest, ConfigurationStopsNameTheFolderAndTheCause) {
  struct Case {
    std::string Name;
    std::function<void(const fs::path&)> Spoil;
    int ExitCode;
    std::string Line;
    std::string Report;
  };
  const std::string missing = "KORVANEX.CFG Not found, exiting errorlevel 5";
  const Case cases[] = {
      {"missing", [](const fs::path& folder) { fs::remove(folder / "korvanex.cfg"); }, 5, missing,
       "korvanex: KORVANEX.CFG not found: there is no korvanex.cfg in @ (the current directory) "
       "-- start the program in the folder that holds it, or make one with korvacfg\n"},
      {"read-only",
       [](const fs::path& folder) {
         fs::permissions(folder / "korvanex.cfg", fs::perms::owner_read | fs::perms::group_read);
       },
       5, missing,
       "korvanex: KORVANEX.CFG not usable: korvanex.cfg in @ (the current directory) is there "
       "but can't be opened for reading and writing: access denied: the file is read-only (no "
       "write permission bits) -- chmod u+w it\n"},
      {"short", [](const fs::path& folder) { fs::resize_file(folder / "korvanex.cfg", 100); }, 10,
       "Configuration Incorrect, exiting errorlevel 10",
       "korvanex: configuration incorrect: korvanex.cfg in @ (the current directory) can't be "
       "read: it is shorter than the 276 bytes of a configuration record: it has 100 bytes -- "
       "make it anew with korvacfg\n"},
  };
  for (const Case& c : cases) {
    const fs::path folder = BoardFolder(fixture::TestConfig());
    c.Spoil(folder);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Name;
    EXPECT_EQ(result.Output, std::string(kTitle) + c.Line + "\n") << c.Name;
    EXPECT_EQ(result.Errors, WithFolder(c.Report, folder.string())) << c.Name;
    fs::remove_all(folder);
  }
}

// Once the drive link is made as the line says, the run goes through and standard error
// stays empty.
TEST(KorvanexReportLineTest, TheRemedyWorksAndACleanRunSaysNothing) {
  const fs::path folder = BoardFolder(ConfigWithMessageBase("C:\\MSGBASE"));
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 3);
  fs::create_directory(folder / "dosdevices");
  fs::create_directory_symlink("..", folder / "dosdevices" / "c:");
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(result.Errors, "");
  EXPECT_TRUE(fs::exists(folder / "reports" / "SUMMARY.RPT"));
  fs::remove_all(folder);
}

}  // namespace

namespace {

// The "Runtime error" line of a run's screen output.
std::string ErrorLineOf(const std::string& output) {
  const size_t start = output.find("Runtime error ");
  if (start == std::string::npos) return "";
  return output.substr(start, output.find('\n', start) - start);
}

// The code location names the failing call site: two separate runs (two processes, each
// laid out anew in memory) that fail at the same place show the same line, and a failure
// at another place shows another location.
TEST(KorvanexReportLineTest, LocationIsTheSameInSeparateRunsAndNamesTheCallSite) {
  std::vector<std::string> missingFolder, missingList;
  for (int run = 0; run < 2; ++run) {
    fs::path folder = BoardFolder(fixture::TestConfig());
    fs::remove_all(folder / "msgbase");
    missingFolder.push_back(ErrorLineOf(fixture::RunProgram("korvanex", {"/r"}, folder).Output));
    fs::remove_all(folder);
    folder = BoardFolder(fixture::TestConfig());
    fs::remove(folder / "lists" / "AREAS.BBS");
    missingList.push_back(ErrorLineOf(fixture::RunProgram("korvanex", {"/r"}, folder).Output));
    fs::remove_all(folder);
  }
  ASSERT_EQ(missingFolder[0].rfind("Runtime error 003 at ", 0), 0u) << missingFolder[0];
  ASSERT_EQ(missingList[0].rfind("Runtime error 002 at ", 0), 0u) << missingList[0];
  EXPECT_EQ(missingFolder[0], missingFolder[1]);
  EXPECT_EQ(missingList[0], missingList[1]);
  EXPECT_NE(missingFolder[0].substr(21), missingList[0].substr(21));
}

}  // namespace
