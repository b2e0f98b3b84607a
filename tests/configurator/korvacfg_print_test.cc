// korvacfg --print: the settings as text, one "Name: value" a line, whatever the
// terminal; the file is only read, and one that is missing or short stops with 5 or 10.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(KorvacfgPrintTest, SettingsAreWrittenOneALine) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvacfg-print");
  // 0x81 is a u with two dots in code page 437 and comes out as the UTF-8 bytes C3 BC; the control
  // character 0x01 comes out as a question mark.
  shared::ConfigRecord config = fixture::TestConfig("J\x81rgen's\x01 BBS");
  config.DataPath.Assign("C:\\RA\\DATA");
  fixture::WriteConfig(folder / "korvanex.cfg", config);
  // The order counts: the file is written, then handed over, and only then cut down to owner_read,
  // so that the user who runs the program may read it but not open it for writing. The run is
  // unprivileged because root passes over permission bits.
  fixture::HandToUnprivilegedUser(folder);
  fs::permissions(folder / "korvanex.cfg", fs::perms::owner_read);
  const auto before = suite_test::SnapshotFolder(folder);
  const fixture::ProgramResult result =
      fixture::RunProgramUnprivileged("korvacfg", {"--print"}, folder);
  EXPECT_EQ(result.ExitCode, 0) << result.Errors;
  EXPECT_EQ(result.Errors, "");
  // The whole text is compared, so order and spacing count too: a day below 10 is padded to two
  // places, as in "Jul  3".
  EXPECT_EQ(result.Output,
            "VersionNumber: 1.40\n"
            "VersionLabel: Version\n"
            "VersionDate: Fri, Jul  3, 1992\n"
            "OperatorName: Pieter Bakker\n"
            "BoardName: J\xC3\xBCrgen's? BBS\n"
            "NetAddress: 2:280/100\n"
            "CityAndState: Harbour City, ZH\n"
            "ReportStart: Tue, Dec  1, 2026\n"
            "MessageBasePath: msgbase\n"
            "DataPath: C:\\RA\\DATA\n"
            "AreaListPath: lists\n"
            "AreaReportPath: reports\n"
            "SummaryPath: reports\n");
  EXPECT_EQ(suite_test::SnapshotFolder(folder), before);
}

TEST(KorvacfgPrintTest, MissingOrShortConfigurationStops) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvacfg-print-stop");
  const fixture::ProgramResult missing = fixture::RunProgram("korvacfg", {"--print"}, folder);
  EXPECT_EQ(missing.ExitCode, 5);
  EXPECT_EQ(missing.Output, "");
  EXPECT_TRUE(missing.Errors.starts_with("korvacfg: KORVANEX.CFG not found: ")) << missing.Errors;
  // 100 bytes are fewer than the 276 of a whole record, so this file is found but refused, with 10
  // instead of 5. It is written only after the first run, which needs the folder without it.
  suite_test::PutFile(folder / "korvanex.cfg", std::string(100, 'x'));
  const fixture::ProgramResult shortFile = fixture::RunProgram("korvacfg", {"--print"}, folder);
  EXPECT_EQ(shortFile.ExitCode, 10);
  EXPECT_EQ(shortFile.Output, "");
  EXPECT_TRUE(shortFile.Errors.starts_with("korvacfg: configuration incorrect: "))
      << shortFile.Errors;
}

}  // namespace
