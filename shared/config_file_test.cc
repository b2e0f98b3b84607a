#include "shared/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files/replacements.h"
#include "platform/stop/dos_errors.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace shared {
namespace {

namespace fs = std::filesystem;
using suite_test::ExpectStop;
using suite_test::ScratchFolder;

// A configuration file of `size` bytes: the test record, cut or followed by 0xEE bytes.
void PutConfig(size_t size, const fs::path& name = "korvanex.cfg") {
  fixture::WriteConfig(name, fixture::TestConfig("Sized Board", "2:280/100", 740394));
  std::vector<uint8_t> bytes = suite_test::ReadBytes(name);
  bytes.resize(size, 0xEE);
  fixture::WriteBytes(name, bytes);
}

TEST(ConfigFileTest, ReadOutcomeFollowsTheFileSize) {
  ScratchFolder folder;
  for (size_t size = 0; size <= 300; ++size) {
    PutConfig(size);
    ConfigRecord record;
    ConfigReadResult result = ReadConfigFile(record);
    ASSERT_EQ(result, size < kConfigRecordSize ? ConfigReadResult::TooShort : ConfigReadResult::Ok)
        << size;
    if (result == ConfigReadResult::Ok) {
      ASSERT_EQ(record.BoardName.Text(), "Sized Board") << size;
      ASSERT_EQ(record.Reserved274, 0) << size;  // the bytes after 276 are not read
    }
  }
}

TEST(ConfigFileTest, MissingReadOnlyOrFolderCountsAsMissing) {
  ScratchFolder folder;
  ConfigRecord record;
  EXPECT_EQ(ReadConfigFile(record), ConfigReadResult::Missing);
  PutConfig(276);
  chmod("korvanex.cfg", 0444);
  EXPECT_EQ(ReadConfigFile(record), ConfigReadResult::Missing);
  fs::remove("korvanex.cfg");
  fs::create_directory("korvanex.cfg");
  EXPECT_EQ(ReadConfigFile(record), ConfigReadResult::Missing);
}

TEST(ConfigFileTest, NameIsMatchedWithoutRegardToCase) {
  ScratchFolder folder;
  PutConfig(276, "KORVANEX.CFG");
  ConfigRecord record;
  EXPECT_EQ(ReadConfigFile(record), ConfigReadResult::Ok);
  EXPECT_EQ(record.NetAddress.Text(), "2:280/100");
}

TEST(ConfigFileTest, WriteLeavesExactlyOneRecord) {
  ScratchFolder folder;
  PutConfig(300);
  ConfigRecord record;
  ASSERT_EQ(ReadConfigFile(record), ConfigReadResult::Ok);
  std::vector<uint8_t> before = suite_test::ReadBytes("korvanex.cfg");
  record.ReportStart = 740400;
  WriteConfigFile(record);
  std::vector<uint8_t> after = suite_test::ReadBytes("korvanex.cfg");
  ASSERT_EQ(after.size(), kConfigRecordSize);
  for (size_t i = 0; i < kConfigRecordSize; ++i) {
    if (i < 140 || i >= 144) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  }
  EXPECT_EQ(ReadSigned32(after, 140), 740400);
}

TEST(ConfigFileTest, DeferredWriteReplacesTheFileOnCommit) {
  ScratchFolder folder;
  PutConfig(276);
  ConfigRecord record = NewConfigRecord(740000);
  WriteConfigFile(record, true);
  EXPECT_EQ(suite_test::ReadBytes("korvanex.cfg")[62], 11);  // "Sized Board" still on disk
  dos::CommitReplacements();
  EXPECT_EQ(suite_test::ReadBytes("korvanex.cfg")[62], 0);
  EXPECT_EQ(suite_test::ReadBytes("korvanex.cfg")[88], 2);
}

TEST(ConfigFileDeathTest, WriteOverReadOnlyFileStopsWithAccessDenied) {
  ScratchFolder folder;
  PutConfig(276);
  chmod("korvanex.cfg", 0444);
  ExpectStop(5, [&] { WriteConfigFile(NewConfigRecord(0)); });
  EXPECT_EQ(suite_test::ReadBytes("korvanex.cfg")[62], 11);
}

}  // namespace
}  // namespace shared
