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

// The area report's last line.
std::string TotalLine(const fs::path& report) {
  std::string text = expected::FileText(report);
  if (text.size() < 2) return {};
  text.resize(text.size() - 2);  // the last CR LF
  return text.substr(text.rfind("\r\n") + 2);
}

std::string TotalText(int64_t messages, int64_t authors) {
  return "     Total = " + std::to_string(messages) + "   by " + std::to_string(authors) +
         " authors.";
}

// The summary line of an area: its message count in columns 26 to 33.
int64_t SummaryCount(const std::string& summary, const std::string& area) {
  const size_t at = summary.find("\r\n" + expected::Left(area, 15) + "  ------  ");
  if (at == std::string::npos) return -1;
  return std::stoll(summary.substr(at + 2 + 25, 8));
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
  const std::string summary = expected::FileText(folder / "reports" / "SUMMARY.RPT");
  EXPECT_NE(summary.find(expected::Number(static_cast<uint32_t>(total), 33) + " Total.\r\n"),
            std::string::npos);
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
  const std::string summary = expected::FileText(folder / "reports" / "SUMMARY.RPT");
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
