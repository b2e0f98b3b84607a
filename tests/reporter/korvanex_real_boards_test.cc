// KORVANEX over the boards written by other Hudson writers: every area's report agrees
// with the manifest read back from the files by a separate reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixture_writer/real_boards.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/reporter/expected_reports.h"
#include "tests/support/file_reads.h"

namespace {

namespace fs = std::filesystem;

// The area report's last line; empty when the report is not laid out as one.
std::string TotalLine(const fs::path& report) {
  const auto parts = expected::ReadAreaReport(suite_test::FileText(report));
  return parts ? parts->TotalLine : std::string();
}

std::string TotalText(int64_t messages, int64_t authors) {
  return "     Total = " + std::to_string(messages) + "   by " + std::to_string(authors) +
         " authors.";
}

// The message count on the summary line of an area; -1 when it has none.
int64_t SummaryCount(const std::string& summary, const std::string& area) {
  const auto parts = expected::ReadSummary(summary);
  if (!parts) return -2;  // not laid out as a summary
  const auto line = parts->Areas.find(area);
  return line == parts->Areas.end() ? -1 : int64_t{line->second.first};
}

class RealBoardTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RealBoardTest, ReportsAgreeWithTheManifest) {
  const fixture::Json manifest = fixture::LoadManifest(GetParam());
  const fs::path folder = fixture::CopyRealBoard(GetParam());
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/r"}, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  int64_t total = 0;
  for (const fixture::Json& board : manifest["boards"].Items) {
    const std::string area = board["area_name_per_part_1_4"].String;
    const fs::path report = folder / "reports" / (area.substr(0, 8) + ".rpt");
    ASSERT_TRUE(fs::exists(report)) << report;
    EXPECT_EQ(TotalLine(report),
              TotalText(board["messages"].Int(), board["authors_case_insensitive_a_to_z"].Int()))
        << area;
    total += board["messages"].Int();
  }
  const auto summary =
      expected::ReadSummary(suite_test::FileText(folder / "reports" / "SUMMARY.RPT"));
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->Total, total);
  // The next run finds nothing new: the pointer is the last message number.
  const int64_t last = manifest["message_number_range"].Items[1].Int();
  const std::vector<uint8_t> pointer = suite_test::ReadBytes(folder / "korvan.num");
  ASSERT_EQ(pointer.size(), 2u);
  EXPECT_EQ(pointer[0] | pointer[1] << 8, last);
  fs::remove_all(folder.parent_path());
}

// With /l only the headers from this board's net and node (2:280/100, any zone) count.
TEST_P(RealBoardTest, LocalPostersCountOnlyTheLocalNetAndNode) {
  const fixture::Json manifest = fixture::LoadManifest(GetParam());
  const fs::path folder = fixture::CopyRealBoard(GetParam());
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", {"/l"}, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string summary = suite_test::FileText(folder / "reports" / "SUMMARY.RPT");
  for (const fixture::Json& board : manifest["boards"].Items) {
    const std::string area = board["area_name_per_part_1_4"].String;
    const int64_t local = board["headers_from_net_280_node_100"].Int();
    EXPECT_EQ(SummaryCount(summary, area), local == 0 ? -1 : local) << area;
  }
  fs::remove_all(folder.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Boards, RealBoardTest, ::testing::Values("mk-3000", "golded-120"),
                         [](const auto& param) {
                           std::string name = param.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
