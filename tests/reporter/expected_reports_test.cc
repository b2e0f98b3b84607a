// The report readers must take a well-made report apart and refuse one whose lines are
// out of their columns, or the tests that rely on them could pass on a broken layout.
#include "tests/reporter/expected_reports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ReadAreaReportTest, TakesTheExpectedFileApart) {
  const auto parts = expected::ReadAreaReport(expected::Report("general-first-run.rpt"));
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->Headings[0], "Quillmar Poster Record for Area: General");
  EXPECT_EQ(parts->Headings[1], "Messages received by Test Board 2:280/100");
  EXPECT_EQ(parts->Headings[2].substr(0, 20), "Sat, Aug 29, 2026 - ");
  EXPECT_EQ(parts->Rows,
            (std::vector<expected::AreaReportRow>{
                {5, "Zed", 459, "3:3/3"}, {3, "Ann", 340, "2:280/100"}, {1, "Bob", 255, ""}}));
  EXPECT_EQ(parts->TotalLine, "     Total = 9   by 3 authors.");
}

TEST(ReadAreaReportTest, RefusesLinesOutOfTheirColumns) {
  const std::string good = expected::Report("general-first-run.rpt");
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"name one column left", Replaced(good, "     Zed    ", "    Zed     ")},
      {"average one column right", Replaced(good, "   459    ", "    459   ")},
      {"bare line feed", Replaced(good, "Ann           340         2:280/100\r\n",
                                  "Ann           340         2:280/100\n")},
      {"heading off centre", Replaced(good, "*             Quillmar", "*              Quillmar")},
      {"no blank line before the total", Replaced(good, "\r\n\r\n     Total", "\r\n     Total")},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(expected::ReadAreaReport(c.Text).has_value()) << c.Name;
  }
}

TEST(ReadSummaryTest, TakesTheExpectedFileApartAndRefusesAShiftedCount) {
  const std::string good = expected::Report("summary-three-areas.rpt");
  const auto parts = expected::ReadSummary(good);
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->Total, 6u);
  EXPECT_EQ(parts->Areas.size(), 3u);
  EXPECT_EQ(parts->Areas.at("First"), std::make_pair(4u, 2u));
  EXPECT_EQ(parts->Areas.at("Third"), std::make_pair(1u, 1u));
  EXPECT_FALSE(expected::ReadSummary(Replaced(good, "      4 Messages", "     4  Messages")));
  EXPECT_FALSE(expected::ReadSummary(Replaced(good, "    6 Total.", "   6  Total.")));
}

}  // namespace
