// SetScanPointer run inside the test process on the in-memory screen, for what the
// program's output can't show: the text attribute kept, and a failing disk.
#include "pointer_setter/set_scan_pointer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"
#include "platform/files/dos_files.h"
#include "platform/host/test_seams.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace pointer_setter {
namespace {

using suite_test::ExpectStop;

namespace fs = std::filesystem;

const std::vector<uint8_t> kOldPointer = {0x34, 0x12};

class SetScanPointerTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder = suite_test::ScratchFolderForThisTest("set_scan_pointer");
    fs::create_directories(Folder / "msgbase");
    fixture::WriteConfig(Folder / "korvanex.cfg", fixture::TestConfig());
    std::vector<uint8_t> messageInfo(406, 0);
    messageInfo[0] = 5;     // LowMessage 5
    messageInfo[2] = 0x40;  // HighMessage 40000
    messageInfo[3] = 0x9C;
    messageInfo[4] = 9;  // MessageTotal 9
    fixture::WriteBytes(Folder / "msgbase" / "MSGINFO.BBS", messageInfo);
    fixture::WriteBytes(Folder / "korvan.num", kOldPointer);
  }

  fs::path Folder;
};

TEST_F(SetScanPointerTest, KeepsTheAttributeFoundAtStart) {
  suite_test::CurrentFolder here(Folder);
  con::StartMemory();
  con::SetTextAttr(0x4F);
  PointerRun run;
  SetScanPointer(run);
  EXPECT_EQ(run.ScanPointer, 40000);
  const char* expectedRows[] = {
      "",
      "Tavo Oskel's little Pinmark utility for KORVANEX.",
      "",
      "Low msg = 5",
      "High msg = 40000",
      "Number = 9",
      "",
      "KORVANEX Last-read pointer set at message number 40000",
      "",
  };
  for (int row = 1; row <= 9; ++row) {
    std::string expected = expectedRows[row - 1];
    EXPECT_EQ(con::RowText(row), expected + std::string(80 - expected.size(), ' ')) << row;
    EXPECT_EQ(con::CellAt(1, row).Attr, 0x4F) << row;
  }
  EXPECT_EQ(con::CellAt(80, 25).Attr, 0x4F);
  EXPECT_EQ(con::TextAttr(), 0x4F);
  con::Finish();
  EXPECT_EQ(suite_test::ReadBytes(Folder / "korvan.num"), (std::vector<uint8_t>{0x40, 0x9C}));
}

TEST_F(SetScanPointerTest, FullDiskKeepsTheOldPointer) {
  ExpectStop(101, [&] {
    fs::current_path(Folder);
    con::StartMemory();
    dos::FailWritesForTesting(ENOSPC);
    PointerRun run;
    SetScanPointer(run);
  });
  EXPECT_EQ(suite_test::ReadBytes(Folder / "korvan.num"), kOldPointer);
  EXPECT_EQ(suite_test::EntriesOf(Folder),
            (std::set<std::string>{"korvan.num", "korvanex.cfg", "msgbase"}));
}

}  // namespace
}  // namespace pointer_setter
