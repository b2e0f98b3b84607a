#include "exporter/packet/packet_trends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exporter/export/board_trends.h"

namespace exporter {
namespace {

// The lines after `heading` up to the next empty line or heading without indent.
std::vector<std::string> Following(const std::vector<std::string>& lines,
                                   const std::string& heading) {
  std::vector<std::string> following;
  size_t k = 0;
  while (k < lines.size() && lines[k].rfind(heading, 0) != 0) ++k;
  EXPECT_LT(k, lines.size()) << heading;
  for (++k; k < lines.size() && lines[k].rfind("  ", 0) == 0; ++k) following.push_back(lines[k]);
  return following;
}

// A list's items again, read from its columns of `width` characters.
std::vector<std::string> ItemsOf(const std::vector<std::string>& listLines, size_t width) {
  std::vector<std::string> items;
  for (const std::string& line : listLines) {
    for (size_t at = 2; at < line.size(); at += width + 2) {
      std::string item = line.substr(at, width);
      while (item.back() == ' ') item.pop_back();
      items.push_back(item);
    }
  }
  return items;
}

// The longest texts a board gives: names of 35 characters, titles of 60, a board name of
// 25, counts of many digits; lists long enough to wrap, twelve periods of ten places.
BoardTallies LongestBoard() {
  BoardTallies board;
  board.Config.BoardName.Assign(std::string(25, 'B'));
  board.Config.ReportStart = 740390;
  board.Today = 740410;
  board.HistoryKept = true;
  Trends& trend = board.Trend.Board;
  for (int k = 0; k < 12; ++k) {
    const std::string start = "2026-" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1);
    trend.Periods.push_back(
        {start + "-01", k == 11 ? "" : start + "-28", int64_t{1} << (20 + k), 1000 + k});
    PeriodTop top{start + "-01", k == 11 ? "" : start + "-28", {}};
    for (int place = 1; place <= 10; ++place)
      top.Places.push_back({place, std::string(34, 'a' + static_cast<char>(place)) + "Z",
                            int64_t{4000000000} - place, place == 10 ? 0 : 11 - place});
    trend.Tops.push_back(top);
  }
  trend.OldestHasBefore = true;  // a history longer than the twelve
  for (int k = 0; k < 40; ++k) {
    trend.NewPosters.push_back(k % 3 == 0 ? std::string(35, 'N') : "New, " + std::to_string(k));
    trend.QuietPosters.push_back(std::string(35, static_cast<char>('A' + k % 26)));
  }
  for (int k = 0; k < 5; ++k) {
    AreaTallies area;
    area.Name = "Area" + std::to_string(k);
    area.Title = std::string(60, static_cast<char>('t' + k));
    board.Areas.push_back(area);
    board.Trend.QuietAreas.push_back(area.Name);
  }
  return board;
}

TEST(PacketTrendsTest, EveryLineFitsAndEveryNameAndTitleIsWhole) {
  const BoardTallies board = LongestBoard();
  const std::vector<std::string> lines = TrendsReportLines(board);
  for (const std::string& line : lines)
    EXPECT_LE(line.size(), kLongestTrendsLine) << "'" << line << "'";
  const Trends& trend = board.Trend.Board;
  EXPECT_EQ(ItemsOf(Following(lines, "New posters (40), never seen before:"), 35),
            trend.NewPosters);
  EXPECT_EQ(Following(lines, "Gone quiet (40), posted last period, not this one:").size(), 20u);
  EXPECT_EQ(ItemsOf(Following(lines, "Gone quiet (40), posted last period, not this one:"), 35),
            trend.QuietPosters);
  std::vector<std::string> titles;
  for (const AreaTallies& area : board.Areas) titles.push_back(area.Title);
  EXPECT_EQ(ItemsOf(Following(lines, "Quiet areas (5), no message for 3 periods:"), 60), titles);
  EXPECT_EQ(lines[1], "*" + std::string(21, ' ') + "Trends of " + std::string(25, 'B') +
                          std::string(21, ' ') + "*");
  // The period against the last, the change signed.
  const std::vector<std::string> compared = {
      std::string(25, ' ') + "Newest" + std::string(10, ' ') + "Before      Change",
      "  Messages           2147483648      1073741824 +1073741824",
      "  Posters                  1011            1010          +1"};
  EXPECT_EQ(Following(lines, "This period, since 2026-12-01 against 2026-11-01 to 2026-11-28:"),
            compared);
  // Every place of every period, newest first, its name whole and its movement.
  const std::vector<std::string> current =
      Following(lines, "Top 10 of this period, since 2026-12-01");
  ASSERT_EQ(current.size(), 11u);
  EXPECT_EQ(current[0], "  Place    Messages  Name" + std::string(31, ' ') + "  Movement");
  EXPECT_EQ(current[1], "      1  3999999999  " + std::string(34, 'b') + "Z  up 9");
  EXPECT_EQ(current[5], "      5  3999999995  " + std::string(34, 'f') + "Z  up 1");
  EXPECT_EQ(current[6], "      6  3999999994  " + std::string(34, 'g') + "Z  down 1");
  EXPECT_EQ(current[10], "     10  3999999990  " + std::string(34, 'k') + "Z  new");
  EXPECT_EQ(Following(lines, "Top 10 of 2026-11-01 to 2026-11-28").size(), 11u);
  EXPECT_EQ(Following(lines, "Top 10 of 2026-01-01 to 2026-01-28").size(), 11u);
  // The history holds a period before the twelve: the oldest's movement is shown.
  EXPECT_EQ(Following(lines, "Top 10 of 2026-01-01 to 2026-01-28")[10].substr(58), "new");
}

// The oldest period shown has a movement exactly when the history holds one before it,
// however many periods are shown: the page marks it the same way.
TEST(PacketTrendsTest, TheOldestPeriodsMovementFollowsTheHistory) {
  struct Case {
    const char* Label;
    size_t Periods;
    bool OldestHasBefore;
    const char* Movement;  // of the oldest's place 1, which was 2nd before it
  };
  const Case cases[] = {
      {"two periods, the history's first shown", 2, false, ""},
      {"twelve, the history's first shown", 12, false, ""},
      {"twelve of a longer history", 12, true, "  up 1"},
      {"two of a longer history", 2, true, "  up 1"},
  };
  for (const Case& c : cases) {
    BoardTallies board = LongestBoard();
    Trends& trend = board.Trend.Board;
    trend.Periods.erase(trend.Periods.begin(),
                        trend.Periods.end() - static_cast<ptrdiff_t>(c.Periods));
    trend.Tops.erase(trend.Tops.begin(), trend.Tops.end() - static_cast<ptrdiff_t>(c.Periods));
    trend.Tops[0].Places = {{1, "Ann", 5, 2}};
    trend.OldestHasBefore = c.OldestHasBefore;
    const std::vector<std::string> lines = TrendsReportLines(board);
    const std::vector<std::string> oldest =
        Following(lines, "Top 10 of " + trend.Tops[0].Start + " to " + trend.Tops[0].End);
    ASSERT_EQ(oldest.size(), 2u) << c.Label;
    EXPECT_EQ(oldest[1],
              "      1           5  Ann" + std::string(c.Movement[0] ? 32 : 0, ' ') + c.Movement)
        << c.Label;
  }
}

TEST(PacketTrendsTest, AFirstPeriodHasNothingToCompareWith) {
  BoardTallies board;
  board.HistoryKept = true;
  EXPECT_FALSE(HasTrends(board));
  board.Trend.Board.Periods = {{"2026-12-01", "", 3, 2}};
  board.Trend.Board.Tops = {{"2026-12-01", "", {{1, "Ann", 2, 0}, {2, "Bob", 1, 0}}}};
  board.Trend.Board.NewPosters = {"Ann", "Bob"};
  EXPECT_TRUE(HasTrends(board));
  board.HistoryKept = false;
  EXPECT_FALSE(HasTrends(board));
  board.HistoryKept = true;
  const std::vector<std::string> lines = TrendsReportLines(board);
  EXPECT_EQ(Following(lines, "This period, since 2026-12-01, the history's first:"),
            (std::vector<std::string>{
                std::string(25, ' ') + "Newest" + std::string(10, ' ') + "Before      Change",
                "  Messages                    3               -           -",
                "  Posters                     2               -           -"}));
  EXPECT_EQ(Following(lines, "New posters (2)"),
            std::vector<std::string>{"  Ann" + std::string(34, ' ') + "Bob"});
  EXPECT_EQ(Following(lines, "Gone quiet (0)"), std::vector<std::string>{"  (none)"});
  // The history's first period: no movement at all.
  EXPECT_EQ(
      Following(lines, "Top 10 of this period, since 2026-12-01"),
      (std::vector<std::string>{"  Place    Messages  Name" + std::string(31, ' ') + "  Movement",
                                "      1           2  Ann", "      2           1  Bob"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "The top 10 of the one period, newest first, against the period before"),
            1);
  // A poster without a name is shown as the pages show him, in the lists and the top ten.
  board.Trend.Board.NewPosters = {""};
  board.Trend.Board.Tops[0].Places = {{1, "", 2, 0}};
  const std::vector<std::string> unnamed = TrendsReportLines(board);
  EXPECT_EQ(Following(unnamed, "New posters (1)"), std::vector<std::string>{"  (no name)"});
  EXPECT_EQ(Following(unnamed, "Top 10 of this period, since 2026-12-01")[1],
            "      1           2  (no name)");
  // A period without a message says so.
  board.Trend.Board.Tops.insert(board.Trend.Board.Tops.begin(), {"2026-11-01", "2026-11-30", {}});
  EXPECT_EQ(Following(TrendsReportLines(board), "Top 10 of 2026-11-01 to 2026-11-30"),
            std::vector<std::string>{"  (no message)"});
}

// Right after a /n the history's newest period is the closed one: it is named by its
// dates, and no lists of new or quiet posters are made up for a period not counted yet.
TEST(PacketTrendsTest, ANewestPeriodThatIsClosedIsNamedByItsDates) {
  BoardTallies board;
  board.HistoryKept = true;
  board.Trend.Board.Periods = {{"2026-11-02", "2026-11-30", 7, 3},
                               {"2026-12-01", "2027-01-04", 9, 4}};
  board.Trend.Board.Tops = {{"2026-11-02", "2026-11-30", {}}, {"2026-12-01", "2027-01-04", {}}};
  const std::vector<std::string> lines = TrendsReportLines(board);
  EXPECT_EQ(Following(lines, "2026-12-01 to 2027-01-04 against 2026-11-02 to 2026-11-30:"),
            (std::vector<std::string>{
                std::string(25, ' ') + "Newest" + std::string(10, ' ') + "Before      Change",
                "  Messages                    9               7          +2",
                "  Posters                     4               3          +1"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "New posters and those gone quiet come with the first count of this "
                       "period."),
            1);
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.starts_with("New posters (")) << line;
    EXPECT_FALSE(line.starts_with("Gone quiet (")) << line;
    EXPECT_EQ(line.find("this period, since"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace exporter
