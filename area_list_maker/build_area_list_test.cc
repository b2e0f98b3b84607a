// BuildAreaList run inside the test process on the in-memory screen, for what the
// program's output can't show: the text attribute kept, and a failing disk.
#include "area_list_maker/build_area_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "console/console.h"
#include "console/console_testing.h"
#include "platform/files/dos_files.h"
#include "platform/host/test_seams.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace area_list_maker {
namespace {

using suite_test::ExpectStop;

namespace fs = std::filesystem;

const std::string kEarlierList = "   Old Board\r\n;\r\n  1 Old_Area\r\n";

class BuildAreaListTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder = suite_test::ScratchFolderForThisTest("build_area_list");
    fs::create_directories(Folder / "lists");
    fixture::WriteConfig(Folder / "korvanex.cfg", fixture::TestConfig("Test Board"));
    std::vector<std::string> names(200);
    names[0] = "General Chat";
    names[199] = "Netmail";
    fixture::WriteMessagesRa(Folder / "lists" / "MESSAGES.RA", names);
    fixture::WriteBytes(Folder / "lists" / "AREAS.RPT", suite_test::BytesOf(kEarlierList));
  }

  std::string ListOnDisk() const {
    return suite_test::TextOf(suite_test::ReadBytes(Folder / "lists" / "AREAS.RPT"));
  }

  fs::path Folder;
};

TEST_F(BuildAreaListTest, KeepsTheAttributeFoundAtStart) {
  suite_test::CurrentFolder here(Folder);
  con::StartMemory();
  con::SetTextAttr(0x1E);
  AreaListRun run;
  BuildAreaList(run);
  EXPECT_EQ(run.AreaLinesWritten, 2);
  EXPECT_EQ(con::RowText(1), std::string(80, ' '));
  EXPECT_EQ(con::RowText(2).substr(0, 53), "Tavo Oskel's little Area Maker utility for KORVANEX. ");
  EXPECT_EQ(con::RowText(3), std::string(80, ' '));
  for (int row : {1, 2, 25})
    for (int column : {1, 80}) EXPECT_EQ(con::CellAt(column, row).Attr, 0x1E) << row;
  EXPECT_EQ(con::TextAttr(), 0x1E);
  EXPECT_EQ(con::WhereY(), 4);
  con::Finish();
  EXPECT_EQ(ListOnDisk(), "   Test Board\r\n;\r\n  1 General_Chat\r\n200 Netmail\r\n");
}

TEST_F(BuildAreaListTest, FullDiskKeepsTheEarlierList) {
  ExpectStop(101, [&] {
    fs::current_path(Folder);
    con::StartMemory();
    dos::FailWritesForTesting(ENOSPC);
    AreaListRun run;
    BuildAreaList(run);
  });
  EXPECT_EQ(ListOnDisk(), kEarlierList);
  EXPECT_EQ(suite_test::EntriesOf(Folder / "lists"),
            (std::set<std::string>{"AREAS.RPT", "MESSAGES.RA"}));
}

}  // namespace
}  // namespace area_list_maker
