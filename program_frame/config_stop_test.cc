#include "program_frame/config_stop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "console/console.h"
#include "platform/dos.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace frame {
namespace {

// The stop lines go to standard output; the child sends it to standard error, where
// the death test can read it.
void LoadWithOutputOnStderr() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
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
  GTEST_FLAG_SET(death_test_style, "fast");
  suite_test::ScratchFolder folder;
  EXPECT_EXIT(LoadWithOutputOnStderr(), testing::ExitedWithCode(5),
              "\nKORVANEX.CFG Not found, exiting errorlevel 5\r?\n");
  PutConfigOfSize(275);
  EXPECT_EXIT(LoadWithOutputOnStderr(), testing::ExitedWithCode(10),
              "\nConfiguration Incorrect, exiting errorlevel 10\r?\n");
  PutConfigOfSize(276);
  EXPECT_EXIT(LoadWithOutputOnStderr(), testing::ExitedWithCode(0), "loaded");
}

}  // namespace
}  // namespace frame
