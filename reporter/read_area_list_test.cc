#include "reporter/read_area_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shared/area_list.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/scratch_folder.h"

namespace reporter {
namespace {

using suite_test::ExpectStop;

class ReadAreaListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory("lists");
    State.Config.AreaListPath.Assign("lists");
    State.ReportPeriodStart = 740394;
  }

  void WriteList(const std::string& name, const std::string& text) {
    fixture::WriteBytes(Folder / "lists" / name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  suite_test::ScratchFolder Scratch{"read_area_list"};
  const std::filesystem::path& Folder = Scratch.Path;
  RunState State;
};

TEST_F(ReadAreaListTest, FillsEntriesInLineOrder) {
  WriteList("AREAS.BBS",
            "; header\r\n; header\r\n  1 General Chat\r\n;;;\r\n"
            "300 Net_280 Announcements\r\n");
  // Whatever the entries held before is replaced.
  State.Areas[0].MessageCount = 9;
  State.Areas[0].PosterCount = 9;
  State.Areas[1].PeriodStart = 5;
  SCOPED_TRACE("a line of only ';' after the headers is not a number");
  ExpectStop(
      106, [&] { ReadAreaList(State); },
      suite_test::ErrorsMatching(
          "invalid number in lists.AREAS.BBS \\(/.*/lists/AREAS.BBS\\) at line 4: \";;;\" is "
          "not a whole number"));

  WriteList("AREAS.BBS",
            "; header\r\n; header\r\n  1 General Chat\r\n\r\n"
            "300 Net_280 Announcements\r\n 7 ---\r\n");
  ReadAreaList(State);
  EXPECT_EQ(State.Areas[0].Name, "GeneralChat");
  EXPECT_EQ(State.Areas[0].BoardNumber, 1);
  EXPECT_EQ(State.Areas[0].MessageCount, 0);
  EXPECT_EQ(State.Areas[0].PosterCount, 0);
  EXPECT_EQ(State.Areas[0].PeriodStart, 740394);
  EXPECT_EQ(State.Areas[1].Name, "Net280Announcem");
  EXPECT_EQ(State.Areas[1].BoardNumber, 44);
  EXPECT_EQ(State.Areas[1].PeriodStart, 740394);
  EXPECT_EQ(State.Areas[2].Name, "");
  EXPECT_EQ(State.Areas[2].BoardNumber, 0);
}

TEST_F(ReadAreaListTest, PrefersAreasRptWhenItIsThere) {
  WriteList("AREAS.RPT", "   Board\r\n;\r\n  2 FromRpt\r\n");
  WriteList("AREAS.BBS", "x\r\nx\r\n3 FromBbs\r\n");
  EXPECT_EQ(shared::AreaListFileName("lists"), "lists\\AREAS.RPT");
  ReadAreaList(State);
  EXPECT_EQ(State.Areas[0].Name, "FromRpt");

  // One this user may only read is the list all the same: TALVERIN is what writes it.
  const std::filesystem::path rpt = Folder / "lists" / "AREAS.RPT";
  std::filesystem::permissions(rpt, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  EXPECT_EQ(shared::AreaListFileName("lists"), "lists\\AREAS.RPT");
  State.Areas[0] = {};
  ReadAreaList(State);
  EXPECT_EQ(State.Areas[0].Name, "FromRpt");

  // One that can't be read stops naming it, never falling back to the other list.
  std::filesystem::permissions(rpt, std::filesystem::perms::none);
  std::filesystem::permissions(Folder, std::filesystem::perms::all);
  ExpectStop(
      5,
      [&] {
        suite_test::DropPrivileges();
        ReadAreaList(State);
      },
      suite_test::ErrorsMatching("^[a-z_]+: can't open lists\\\\AREAS\\.RPT "
                                 "\\(/.*/lists/AREAS\\.RPT\\): access denied: "));
}

TEST_F(ReadAreaListTest, LowerCaseFileNameIsFoundAsDosWould) {
  WriteList("areas.bbs", "x\r\nx\r\n3 Lower\r\n");
  ReadAreaList(State);
  EXPECT_EQ(State.Areas[0].Name, "Lower");
}

TEST_F(ReadAreaListTest, NoAreaListStopsWithFileNotFound) {
  ExpectStop(2, [&] { ReadAreaList(State); });
}

TEST_F(ReadAreaListTest, RealBoardAreaListGivesTheManifestNames) {
  std::filesystem::copy_file(std::filesystem::path(REAL_BOARDS_DIR) / "mk-3000/lists/AREAS.BBS",
                             Folder / "lists" / "AREAS.BBS");
  ReadAreaList(State);
  struct Expected {
    uint16_t Board;
    const char* Name;
  };
  const Expected expected[] = {
      {1, "GeneralChat"},      {2, "Net280Announcem"},  {3, "ProgrammingLang"},
      {5, "HamRadioAntenna"},  {7, "CoSysopsLounge"},   {10, "BuySellTrade"},
      {20, "PascalProgrammi"}, {45, "SysopOnly2"},      {100, "Net280Echolocal"},
      {150, "WeatherTalk"},    {199, "TestAreadonotr"}, {200, "NetmailBadMsgs"},
  };
  for (size_t k = 0; k < std::size(expected); ++k) {
    EXPECT_EQ(State.Areas[k].Name, expected[k].Name) << k;
    EXPECT_EQ(State.Areas[k].BoardNumber, expected[k].Board) << k;
  }
  EXPECT_EQ(State.Areas[12].Name, "");
}

}  // namespace
}  // namespace reporter
