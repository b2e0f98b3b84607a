#include "program_frame/config_stop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/stop/dos_errors.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace frame {
namespace {

using suite_test::ExpectStop;

// The stop lines go to standard output; a load that passes says so there and ends.
void LoadOrStopThenEnd() {
  con::Start();
  LoadConfigOrStop();
  con::WriteLn("loaded");
  dos::Exit(0);
}

// korvanex.cfg as the first `size` bytes of a whole record.
void PutConfigOfSize(size_t size) {
  fixture::WriteConfig("korvanex.cfg", fixture::TestConfig());
  std::vector<uint8_t> bytes = suite_test::ReadBytes("korvanex.cfg");
  bytes.resize(size);
  fixture::WriteBytes("korvanex.cfg", bytes);
}

TEST(ConfigStopDeathTest, LoadStopsWithFiveOrTen) {
  suite_test::ScratchFolder folder;
  ExpectStop(
      5, [&] { LoadOrStopThenEnd(); },
      suite_test::OutputMatching("\nKORVANEX.CFG Not found, exiting errorlevel 5\r?\n"));
  PutConfigOfSize(275);
  ExpectStop(
      10, [&] { LoadOrStopThenEnd(); },
      suite_test::OutputMatching("\nConfiguration Incorrect, exiting errorlevel 10\r?\n"));
  PutConfigOfSize(276);
  ExpectStop(0, [&] { LoadOrStopThenEnd(); }, suite_test::OutputMatching("loaded"));
}

// korvastat's read: one line on standard error and no DOS line; a korvanex.cfg this user
// may only read is read; no temporary of an ended run is taken away, where the console
// programs' load does take it.
TEST(ConfigStopDeathTest, ReadForReadingStopsWithOneLineAndChangesNothing) {
  suite_test::ScratchFolder folder;
  ExpectStop(
      5, [&] { ReadConfigForReadingOrStop(); },
      suite_test::ErrorsMatching("^[a-z_]+: KORVANEX.CFG not found: there is no "
                                 "korvanex.cfg in /[^\n]*\n$"));
  PutConfigOfSize(275);
  ExpectStop(
      10, [&] { ReadConfigForReadingOrStop(); },
      suite_test::ErrorsMatching("^[a-z_]+: configuration incorrect: [^\n]*\n$"));
  PutConfigOfSize(276);
  std::filesystem::permissions("korvanex.cfg", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
  std::filesystem::create_directory("data");
  const char* orphan = "data/.kvx~GENERAL.DAT.2147483.1";
  fixture::WriteBytes(orphan, {1, 2, 3});
  EXPECT_EQ(ReadConfigForReadingOrStop().DataPath.Text(), "data");
  EXPECT_TRUE(std::filesystem::exists(orphan));
  std::filesystem::permissions("korvanex.cfg", std::filesystem::perms::owner_all);
  ExpectStop(0, [&] { LoadOrStopThenEnd(); }, suite_test::OutputMatching("loaded"));
  EXPECT_FALSE(std::filesystem::exists(orphan));
}

}  // namespace
}  // namespace frame
