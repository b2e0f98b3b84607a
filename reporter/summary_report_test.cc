#include "reporter/summary_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/files/replacements.h"
#include "platform/host/host_clock.h"
#include "reporter/reporter_state.h"
#include "reporter/reporter_test_support.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"

namespace reporter {
namespace {

dos::DateTime FixedNow() { return dos::DateTime{2027, 1, 5, 23, 59, 0, 0}; }

using suite_test::ExpectStop;
using test_support::Blanks;
using test_support::Lines;

class SummaryReportTest : public test_support::ReportTest {
 protected:
  SummaryReportTest() : ReportTest("summary_report", &FixedNow) {}
  void SetUp() override {
    State.Config.SummaryPath.Assign("reports");
    State.ReportPeriodStart = 740394;  // Tue, Dec  1, 2026
  }

  std::string WriteAndRead() {
    WriteSummaryReport(State);
    dos::CommitReplacements();
    return suite_test::FileText(Folder / "reports" / "SUMMARY.RPT");
  }

  std::vector<std::string> Headings() {
    return {
        std::string(80, '*'),
        "*" + Blanks(11) + "Quillmar's Little Hudson Messagebase Statistics Summary" + Blanks(12) +
            "*",
        "*" + Blanks(22) + "Received by: Test Board 2:280/100" + Blanks(23) + "*",
        "*" + Blanks(17) + "From: Tue, Dec  1, 2026 to Tue, Jan  5, 2027" + Blanks(17) + "*",
        std::string(80, '~'),
        "",
    };
  }
};

TEST_F(SummaryReportTest, AreasWithMessagesInTableOrder) {
  State.Areas[0] = AreaEntry{"Zeta", 1, 5, 2, 0};
  State.Areas[1] = AreaEntry{"Alpha", 2, 0, 0, 0};  // no messages: no line
  State.Areas[4] = AreaEntry{"GENERAL", 3, 1234, 56, 0};
  State.Areas[199] = AreaEntry{"ProgrammingLang", 200, 65535, 1024, 0};
  State.RunMessageTotal = 1238;  // wrapped past 65535
  std::vector<std::string> expected = Headings();
  expected.push_back("Zeta" + Blanks(11) + "  ------  " + Blanks(7) + "5 Messages by " + Blanks(4) +
                     "2 authors.");
  expected.push_back("GENERAL" + Blanks(8) + "  ------  " + Blanks(4) + "1234 Messages by " +
                     Blanks(3) + "56 authors.");
  expected.push_back("ProgrammingLang  ------     65535 Messages by  1024 authors.");
  expected.push_back(Blanks(26) + std::string(14, '-'));
  expected.push_back(Blanks(28) + " 1238 Total.");
  expected.push_back(std::string(80, '*'));
  EXPECT_EQ(WriteAndRead(), Lines(expected));
}

TEST_F(SummaryReportTest, NoMessagesGivesNineLines) {
  State.Areas[0] = AreaEntry{"Quiet", 1, 0, 0, 0};
  std::vector<std::string> expected = Headings();
  expected.push_back(Blanks(26) + std::string(14, '-'));
  expected.push_back(Blanks(32) + "0 Total.");
  expected.push_back(std::string(80, '*'));
  ASSERT_EQ(expected.size(), 9u);
  EXPECT_EQ(WriteAndRead(), Lines(expected));
}

TEST_F(SummaryReportTest, LongBoardTextIsNotCut) {
  State.Config.BoardName.Assign("The Very Long Board Name!");
  State.Config.NetAddress.Assign("2:280/100.12@fidonet.org1");
  std::string report = WriteAndRead();
  // 13 + 25 + 1 + 25 = 64 characters: 7 blanks before, 7 behind.
  EXPECT_NE(report.find("\r\n*" + Blanks(7) +
                        "Received by: The Very Long Board Name! 2:280/100.12@fidonet.org1" +
                        Blanks(7) + "*\r\n"),
            std::string::npos);
}

TEST_F(SummaryReportTest, ReplacesTheOldFileOnlyAtCommit) {
  fixture::WriteBytes(Folder / "reports" / "summary.rpt", {'o', 'l', 'd'});
  WriteSummaryReport(State);
  EXPECT_EQ(suite_test::ReadBytes(Folder / "reports" / "summary.rpt"),
            (std::vector<uint8_t>{'o', 'l', 'd'}));
  dos::CommitReplacements();
  // The existing entry of another letter case is replaced, never doubled.
  const std::set<std::string> names = suite_test::AllEntriesOf(Folder / "reports");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(suite_test::FileText(Folder / "reports" / *names.begin()).substr(0, 82),
            std::string(80, '*') + "\r\n");
}

TEST_F(SummaryReportTest, MissingFolderStopsWithPathNotFound) {
  State.Config.SummaryPath.Assign("no\\such");
  ExpectStop(3, [&] { WriteSummaryReport(State); });
}

}  // namespace
}  // namespace reporter
