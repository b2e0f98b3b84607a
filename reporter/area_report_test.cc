#include "reporter/area_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"
#include "platform/files/replacements.h"
#include "platform/host/host_clock.h"
#include "reporter/reporter_state.h"
#include "reporter/reporter_test_support.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"

namespace reporter {
namespace {

dos::DateTime FixedNow() { return dos::DateTime{2027, 1, 5, 10, 30, 0, 0}; }

// "Tue, Dec  1, 2026" and "Tue, Jan  5, 2027": the period start of the tests and today.
constexpr int32_t kPeriodStart = 740394;
const std::string kDates = "Tue, Dec  1, 2026 - Tue, Jan  5, 2027";

using suite_test::ExpectStop;
using test_support::Blanks;
using test_support::Lines;

struct Poster {
  std::string Name;
  std::string Address;
  uint16_t Posts;
  uint16_t TextBlocks;
};

class AreaReportTest : public test_support::ReportTest {
 protected:
  AreaReportTest() : ReportTest("area_report", &FixedNow) {}
  void SetUp() override {
    State.Config.AreaReportPath.Assign("reports");
    State.Posters.resize(kPosterCapacity);
    State.CurrentArea = 3;
    State.FileBaseName = "GENERAL";
    Area().Name = "GENERAL";
    Area().PeriodStart = kPeriodStart;
  }
  AreaEntry& Area() { return State.Areas[2]; }

  void SetPosters(const std::vector<Poster>& posters) {
    for (size_t k = 0; k < posters.size(); ++k) {
      State.Posters[k].Name.Assign(posters[k].Name);
      State.Posters[k].Address.Assign(posters[k].Address);
      State.Posters[k].Posts = posters[k].Posts;
      State.Posters[k].TextBlocks = posters[k].TextBlocks;
    }
    Area().PosterCount = static_cast<uint16_t>(posters.size());
  }

  // Writes the report and puts it in place; returns its bytes.
  std::string WriteAndRead() {
    WriteAreaReport(State);
    dos::CommitReplacements();
    return suite_test::FileText(Folder / "reports" / "GENERAL.rpt");
  }

  std::vector<std::string> Headings() {
    return {
        std::string(69, '*'),
        "*" + Blanks(13) + "Quillmar Poster Record for Area: GENERAL" + Blanks(14) + "*",
        "*" + Blanks(13) + "Messages received by Test Board 2:280/100" + Blanks(13) + "*",
        "*" + Blanks(15) + kDates + Blanks(15) + "*",
        std::string(69, '*'),
        "     Posts                Name           Average Size      Address",
        std::string(69, '~'),
    };
  }
};

TEST_F(AreaReportTest, ReportListsMostActiveFirstWithAveragesAndTotals) {
  SetPosters({{"Joe Miller", "2:280/100", 10, 20},
              {"Ann Lee", "1:234/56.7", 3, 4},
              {"Sandra Keller", "", 7, 7}});
  Area().MessageCount = 20;
  std::vector<std::string> expected = Headings();
  expected.push_back(
      "      10"
      " " +
      Blanks(15) + "Joe Miller" + Blanks(8) + "   510" + Blanks(9) + "2:280/100");
  expected.push_back(
      "       7"
      " " +
      Blanks(12) + "Sandra Keller" + Blanks(8) + "   255" + Blanks(9));
  expected.push_back(
      "       3"
      " " +
      Blanks(18) + "Ann Lee" + Blanks(8) + "   340" + Blanks(9) + "1:234/56.7");
  expected.push_back("");
  expected.push_back("     Total = 20   by 3 authors.");
  EXPECT_EQ(WriteAndRead(), Lines(expected));
}

TEST_F(AreaReportTest, WideFieldsShiftTheRestOfTheLine) {
  const std::string name25 = "Abcdefghijklmnopqrstuvwxy";
  const std::string name35 = "Johannes Wilhelmus van der Oudenhov";
  SetPosters({{name25, "1:1/1", 4, 9},       // 9 * 255 div 4 = 573
              {name35, "2:2/2", 2, 1},       // 127
              {"Wide", "3:3/3", 1, 40000},   // 10200000: eight digits
              {"Joe", "4:4/4", 5, 65535}});  // 3342285: no 16-bit overflow
  Area().MessageCount = 12;
  std::vector<std::string> expected = Headings();
  expected.push_back("       5 " + Blanks(22) + "Joe" + Blanks(8) + "3342285" + Blanks(9) +
                     "4:4/4");
  expected.push_back("       4 " + name25 + Blanks(8) + "   573" + Blanks(9) + "1:1/1");
  expected.push_back("       2 " + name35 + Blanks(8) + "   127" + Blanks(9) + "2:2/2");
  expected.push_back("       1 " + Blanks(21) + "Wide" + Blanks(8) + "10200000" + Blanks(9) +
                     "3:3/3");
  expected.push_back("");
  expected.push_back("     Total = 12   by 4 authors.");
  EXPECT_EQ(WriteAndRead(), Lines(expected));
}

TEST_F(AreaReportTest, ZeroPostsAreListedAsOneAndTheRecordKeepsIt) {
  SetPosters({{"Nobody", "", 0, 3}, {"Somebody", "", 2, 2}});
  Area().MessageCount = 2;
  std::vector<std::string> expected = Headings();
  expected.push_back("       2 " + Blanks(17) + "Somebody" + Blanks(8) + "   255" + Blanks(9));
  expected.push_back("       1 " + Blanks(19) + "Nobody" + Blanks(8) + "   765" + Blanks(9));
  expected.push_back("");
  expected.push_back("     Total = 2   by 2 authors.");
  EXPECT_EQ(WriteAndRead(), Lines(expected));
  EXPECT_EQ(State.Posters[0].Name.Text(), "Nobody");
  EXPECT_EQ(State.Posters[0].Posts, 1);
}

TEST_F(AreaReportTest, NoPostersGivesOnlyTheHeadings) {
  Area().MessageCount = 3;  // inconsistent counts, as a damaged tally might leave
  Area().PosterCount = 0;
  EXPECT_EQ(WriteAndRead(), Lines(Headings()));
}

TEST_F(AreaReportTest, HeadingCentring) {
  Area().Name = "GeneralDiscussi";  // 15 characters: 48 in all, 9 blanks before, 10 after
  State.Config.BoardName.Assign("The Very Long Board Name!");   // 25
  State.Config.NetAddress.Assign("2:280/100.12@fidonet.org1");  // 25
  std::string report = WriteAndRead();
  std::vector<std::string> expected = {
      std::string(69, '*'),
      "*" + Blanks(9) + "Quillmar Poster Record for Area: GeneralDiscussi" + Blanks(10) + "*",
      "*Messages received by The Very Long Board Name! 2:280/100.12@fidonet.org1*",
      "*" + Blanks(15) + kDates + Blanks(15) + "*",
  };
  EXPECT_EQ(report.substr(0, Lines(expected).size()), Lines(expected));
}

TEST_F(AreaReportTest, ProgressLineOnRow17AndTheFileReplacedOnlyAtCommit) {
  con::GotoXY(1, 17);
  con::Write(std::string(70, 'X'));
  fixture::WriteBytes(Folder / "reports" / "GENERAL.rpt", {'o', 'l', 'd'});
  SetPosters({{"Joe", "", 1, 1}});
  Area().MessageCount = 1;
  WriteAreaReport(State);
  EXPECT_EQ(con::RowText(17), "Writing report for GENERAL" + Blanks(80 - 26));
  EXPECT_EQ(suite_test::ReadBytes(Folder / "reports" / "GENERAL.rpt"),
            (std::vector<uint8_t>{'o', 'l', 'd'}));
  dos::CommitReplacements();
  std::vector<uint8_t> bytes = suite_test::ReadBytes(Folder / "reports" / "GENERAL.rpt");
  std::vector<std::string> expected = Headings();
  expected.push_back("       1 " + Blanks(22) + "Joe" + Blanks(8) + "   255" + Blanks(9));
  expected.push_back("");
  expected.push_back("     Total = 1   by 1 authors.");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Lines(expected));
  EXPECT_EQ(suite_test::AllEntriesOf(Folder / "reports").size(), 1u);
}

TEST_F(AreaReportTest, MissingReportFolderStopsWithPathNotFound) {
  State.Config.AreaReportPath.Assign("nowhere");
  SetPosters({{"Joe", "", 1, 1}});
  Area().MessageCount = 1;
  ExpectStop(3, [&] { WriteAreaReport(State); });
}

}  // namespace
}  // namespace reporter
