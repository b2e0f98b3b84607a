// Whole runs of KORVANEX over a small board: reports, tallies, the scan pointer and the
// configuration after runs with and without /r and /n.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/calendar.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/raw_bytes.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/reporter/expected_reports.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using suite_test::FileText;

constexpr int32_t kReportStart = 740394;  // Tue, Dec 1, 2026
constexpr int32_t kOldTallyStart = 740300;

fixture::Message Post(std::string from, uint8_t board, std::string origin = {}) {
  fixture::Message message;
  message.From = std::move(from);
  message.Board = board;
  if (!origin.empty()) message.OriginLine = " * Origin: Somewhere (" + origin + ")";
  return message;
}

// Three areas: General (board 1, with a tally from earlier runs), Tech (board 2, new)
// and Quiet (board 3, no messages at all).
fixture::Board SmallBoard() {
  fixture::Board board;
  fixture::Message longer = Post("ANN", 1);
  longer.Body = std::string(400, 'a') + "\r";  // two blocks
  board.Messages = {Post("Ann", 1, "2:280/100@fidonet"), Post("Bob", 1), longer,
                    Post("Cid", 2, "1:234/56"), Post("ann", 1)};
  return board;
}

fs::path SmallBoardFolder(std::string_view name) {
  const fs::path folder = suite_test::MakeScratchFolder(name);
  fixture::WriteTestFolder(folder, fixture::TestConfig("Test Board", "2:280/100", kReportStart),
                           SmallBoard(), {{1, "General"}, {2, "Tech"}, {3, "Quiet"}});
  fixture::WriteTallyFile(folder / "data" / "GENERAL.DAT", kOldTallyStart,
                          {{"Zed", "3:3/3", 5, 9}});
  return folder;
}

// The reports of the first run: General's period began with its old tally, Tech's today.
std::string GeneralReport() { return expected::Report("general-first-run.rpt"); }
std::string TechReport() { return expected::Report("tech-first-run.rpt"); }
std::string FirstSummary() { return expected::Report("summary-first-run.rpt"); }

// The configuration's bytes with ReportStart (at offset 140) set to `day`.
std::vector<uint8_t> WithReportStart(std::vector<uint8_t> config, int32_t day) {
  fixture::raw::Put32(config.data(), 140, static_cast<uint32_t>(day));
  return config;
}

TEST(KorvanexPeriodTest, ReportsAndSavedTalliesWithoutNewPeriod) {
  const fs::path folder = SmallBoardFolder("kvx-report");
  const std::vector<uint8_t> config = suite_test::ReadBytes(folder / "korvanex.cfg");
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(FileText(folder / "reports" / "General.rpt"), GeneralReport());
  EXPECT_EQ(FileText(folder / "reports" / "Tech.rpt"), TechReport());
  EXPECT_FALSE(fs::exists(folder / "reports" / "Quiet.rpt"));  // no messages, no report
  // A new area's tally file keeps the name it was created with.
  EXPECT_EQ(suite_test::SnapshotFolder(folder / "data").size(), 3u);
  EXPECT_EQ(FileText(folder / "reports" / "SUMMARY.RPT"), FirstSummary());
  EXPECT_EQ(fs::file_size(folder / "data" / "GENERAL.DAT"), 4u + 3 * 66);
  EXPECT_EQ(fs::file_size(folder / "data" / "Tech.DAT"), 4u + 66);
  EXPECT_EQ(fs::file_size(folder / "data" / "Quiet.DAT"), 4u);
  EXPECT_EQ(suite_test::ReadBytes(folder / "korvan.num"), (std::vector<uint8_t>{5, 0}));
  EXPECT_EQ(suite_test::ReadBytes(folder / "korvanex.cfg"), config);
  EXPECT_NE(result.Output.find("Writing Summary Report."), std::string::npos);
  EXPECT_NE(result.Output.find("Thank you for using a Oskel-Quillmar product."), std::string::npos);
  fs::remove_all(folder);
}

TEST(KorvanexPeriodTest, NextRunAddsOnlyTheNewMessages) {
  const fs::path folder = SmallBoardFolder("kvx-next");
  ASSERT_EQ(fixture::RunProgram("korvanex", {}, folder).ExitCode, 0);
  // Without /r the summary is the only report.
  EXPECT_EQ(suite_test::SnapshotFolder(folder / "reports").size(), 1u);
  EXPECT_TRUE(fs::exists(folder / "reports" / "SUMMARY.RPT"));
  fixture::Board grown = SmallBoard();
  grown.Messages.push_back(Post("Bob", 1, "2:280/101"));
  grown.Messages.push_back(Post("Dora", 2));
  fixture::WriteMessageBase(folder / "msgbase", grown);
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/R"}, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // Bob's address comes from his first message that has one.
  EXPECT_EQ(FileText(folder / "reports" / "General.rpt"), expected::Report("general-next-run.rpt"));
  EXPECT_EQ(FileText(folder / "reports" / "SUMMARY.RPT"), expected::Report("summary-next-run.rpt"));
  EXPECT_EQ(suite_test::ReadBytes(folder / "korvan.num"), (std::vector<uint8_t>{7, 0}));
  fs::remove_all(folder);
}

// /n empties every tally after the run's reports and moves ReportStart to today; the
// summary still shows the period just completed.
TEST(KorvanexPeriodTest, NewPeriodWithAndWithoutReports) {
  struct Case {
    std::vector<std::string> Arguments;
    bool Reports;
  };
  const Case cases[] = {{{"/n"}, false}, {{"/n", "/r"}, true}, {{"/R", "/x", "/N"}, true}};
  for (const Case& c : cases) {
    const fs::path folder = SmallBoardFolder("kvx-period");
    const std::vector<uint8_t> config = suite_test::ReadBytes(folder / "korvanex.cfg");
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", c.Arguments, folder);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(fs::exists(folder / "reports" / "General.rpt"), c.Reports);
    if (c.Reports) {
      EXPECT_EQ(FileText(folder / "reports" / "General.rpt"), GeneralReport());
      EXPECT_EQ(FileText(folder / "reports" / "Tech.rpt"), TechReport());
    }
    EXPECT_EQ(FileText(folder / "reports" / "SUMMARY.RPT"), FirstSummary());
    for (const char* tally : {"GENERAL.DAT", "Tech.DAT", "Quiet.DAT"}) {
      EXPECT_EQ(fs::file_size(folder / "data" / tally), 0u) << tally;
    }
    EXPECT_EQ(suite_test::ReadBytes(folder / "korvanex.cfg"),
              WithReportStart(config, shared::TodayDayNumber()));
    EXPECT_EQ(suite_test::ReadBytes(folder / "korvan.num"), (std::vector<uint8_t>{5, 0}));

    // The next run starts the new period: nothing new, no tallies, today's start.
    const fixture::ProgramResult next = fixture::RunProgram("korvanex", {"/r"}, folder);
    ASSERT_EQ(next.ExitCode, 0) << next.Output;
    EXPECT_EQ(FileText(folder / "reports" / "SUMMARY.RPT"),
              expected::Report("summary-empty-from-today.rpt"));
    EXPECT_EQ(fs::file_size(folder / "data" / "GENERAL.DAT"), 4u);
    fs::remove_all(folder);
  }
}

TEST(KorvanexPeriodTest, LongerConfigurationIsWrittenBackAs276Bytes) {
  const fs::path folder = SmallBoardFolder("kvx-longcfg");
  std::vector<uint8_t> config = suite_test::ReadBytes(folder / "korvanex.cfg");
  config[274] = 0x5A;  // Reserved274 and the bytes behind texts travel unchanged
  config[63 + 20] = 'q';
  std::vector<uint8_t> longer = config;
  longer.resize(300, 0xEE);
  fixture::WriteBytes(folder / "korvanex.cfg", longer);
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/n"}, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(suite_test::ReadBytes(folder / "korvanex.cfg"),
            WithReportStart(config, shared::TodayDayNumber()));
  fs::remove_all(folder);
}

}  // namespace

namespace {

// A run that reads no header (no area with a name, or an empty MSGHDR.BBS) keeps the
// scan pointer it loaded.
TEST(KorvanexPeriodTest, NoHeaderReadKeepsTheScanPointer) {
  struct Case {
    std::string Name;
    std::vector<fixture::AreaLine> Areas;
    bool EmptyBase;
  };
  const Case cases[] = {{"no named area", {{1, "__"}, {2, "--"}}, false},
                        {"empty base", {{1, "General"}}, true}};
  for (const Case& c : cases) {
    const fs::path folder = suite_test::MakeScratchFolder("kvx-noheader");
    fixture::WriteTestFolder(folder, fixture::TestConfig(),
                             c.EmptyBase ? fixture::Board{} : SmallBoard(), c.Areas);
    fixture::WriteScanPointer(folder / "korvan.num", 42);
    const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
    ASSERT_EQ(result.ExitCode, 0) << c.Name << "\n" << result.Output;
    EXPECT_EQ(suite_test::ReadBytes(folder / "korvan.num"), (std::vector<uint8_t>{42, 0}))
        << c.Name;
    EXPECT_EQ(FileText(folder / "reports" / "SUMMARY.RPT"), expected::Report("summary-empty.rpt"))
        << c.Name;
    fs::remove_all(folder);
  }
}

}  // namespace

namespace {

// Two areas whose names agree in their first 8 characters share one tally file and one
// report file: the later area loads what the earlier one saved in the same run.
TEST(KorvanexPeriodTest, AreasWithTheSameFileBaseNameShareTheirFiles) {
  const fs::path folder = suite_test::MakeScratchFolder("kvx-shared");
  fixture::Board board;
  board.Messages = {Post("Ann", 1, "2:280/1"), Post("Bob", 2, "2:280/2")};
  fixture::WriteTestFolder(folder, fixture::TestConfig(), board,
                           {{1, "Sharedname1"}, {2, "Sharedname2"}});
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // The later area's report replaces the earlier one; equal counts come out in the
  // order the report's sort leaves them.
  EXPECT_EQ(FileText(folder / "reports" / "Sharedna.rpt"), expected::Report("sharedna.rpt"));
  EXPECT_EQ(FileText(folder / "reports" / "SUMMARY.RPT"),
            expected::Report("summary-shared-base-name.rpt"));
  EXPECT_EQ(fs::file_size(folder / "data" / "Sharedna.DAT"), 4u + 2 * 66);
  EXPECT_EQ(suite_test::SnapshotFolder(folder / "data").size(), 1u);
  fs::remove_all(folder);
}

}  // namespace
