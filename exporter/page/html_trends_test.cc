/*
 * Runs the section builders on a small hand-made trend and looks for exact pieces of the HTML,
 * reading the tables back cell by cell. ThreePeriods is the common input; it returns a fresh
 * value, so a test may change its own. The expected coordinates and shades follow from the chart's
 * fixed sizes, so a change to those sizes needs new numbers here.
 */
#include "exporter/page/html_trends.h"

#include <gtest/gtest.h>

#include <string>

#include "exporter/export/export_test_support.h"

namespace exporter {
namespace {

using test_support::Occurrences;

using test_support::TableRows;

// Has the edge cases the tests rest on: a last period still open, its largest period in the
// middle, a name with markup, an empty name and an empty list.
Trends ThreePeriods() {
  Trends trend;
  trend.Periods = {{"2026-10-01", "2026-10-31", 120, 12},
                   {"2026-11-01", "2026-11-30", 1500, 40},
                   {"2026-12-01", "", 1234, 44}};
  // More than twelve weeks, so their columns carry no figures, and week 0 has a column without
  // height. The dates only need to be text.
  for (int k = 0; k < 26; ++k) trend.Weeks.push_back({"2026-07-" + std::to_string(k), k * 3});
  trend.NewPosters = {"<b>New</b>", ""};
  trend.ReturningPosters = {"Joe Miller"};
  trend.QuietPosters = {};
  // The last number of each place is the place in the period before, 0 for none: in December Joe
  // Miller climbs from 2 to 1, Ann falls from 1 to 2 and Bob is new.
  trend.Tops = {
      {"2026-11-01", "2026-11-30", {{1, "Ann", 50, 0}, {2, "Joe Miller", 40, 0}}},
      {"2026-12-01", "", {{1, "Joe Miller", 60, 2}, {2, "Ann", 30, 1}, {3, "Bob", 5, 0}}}};
  trend.Heat[0][9] = 7;   // Monday 09:00
  trend.Heat[6][23] = 2;  // Sunday 23:00
  trend.Unplaced = 3;
  return trend;
}

TEST(HtmlTrendsTest, EveryChartHasItsNameAndItsFiguresAsATable) {
  const std::string html = TrendSections(ThreePeriods(), "area", "General <Chat>");
  // Three charts, each an image named by its title, the name escaped.
  EXPECT_EQ(Occurrences(html, "<svg class=\"chart\""), 3u);
  EXPECT_EQ(Occurrences(html, "role=\"img\" aria-labelledby=\"area-"), 3u);
  EXPECT_NE(html.find("<title id=\"area-periods-chart-title\">Messages per period, General "
                      "&lt;Chat&gt; (the figures are in the table below)</title>"),
            std::string::npos);
  const auto periods = TableRows(html, "area-periods");
  ASSERT_EQ(periods.size(), 3u);
  EXPECT_EQ(periods[0], (std::vector<std::string>{"2026-10-01 to 2026-10-31", "120", "12"}));
  EXPECT_EQ(periods[2], (std::vector<std::string>{"2026-12-01 to now", "1,234", "44"}));
  const auto weeks = TableRows(html, "area-weeks");
  ASSERT_EQ(weeks.size(), 26u);
  EXPECT_EQ(weeks[25], (std::vector<std::string>{"2026-07-25", "75"}));
  const auto hours = TableRows(html, "area-hours");
  ASSERT_EQ(hours.size(), 7u);
  ASSERT_EQ(hours[0].size(), 25u);
  EXPECT_EQ(hours[0][0], "Mon");
  // Cell 0 is the weekday, so hour 9 is cell 10.
  EXPECT_EQ(hours[0][10], "7");
  EXPECT_EQ(hours[6][24], "2");
  EXPECT_NE(html.find("3 messages without a day or hour"), std::string::npos);
  // The columns' heights follow the figures: the largest period fills the room.
  EXPECT_NE(html.find("height=\"146\"/><text"), std::string::npos);                // 1500 of 1500
  // The base line is at 14 + 146 = 160; a slot of 640 / 26 = 24 less its quarter leaves a column
  // 18 wide.
  EXPECT_NE(html.find("y=\"160\" width=\"18\" height=\"0\""), std::string::npos);  // week 0
  // The heatmap shades its largest cell fully and leaves an empty one blank.
  EXPECT_NE(html.find("fill-opacity=\"1.00\""), std::string::npos);
  EXPECT_NE(html.find("fill-opacity=\"0.28\""), std::string::npos);  // 2 of 7
}

TEST(HtmlTrendsTest, PostersNewBackAndQuietAndTheTopTenWithItsMovement) {
  const std::string html = TrendSections(ThreePeriods(), "board", "the board");
  EXPECT_NE(html.find("<h3>New this period: 2</h3>"), std::string::npos);
  EXPECT_NE(html.find("<li>&lt;b&gt;New&lt;/b&gt;</li><li>(no name)</li>"), std::string::npos);
  EXPECT_NE(html.find("<h3>Back from an earlier period: 1</h3>"), std::string::npos);
  // The closing tag right after the heading shows that an empty list has nothing to unfold.
  EXPECT_NE(html.find("<h3>Gone quiet since the last period: 0</h3>\n</div>"), std::string::npos);
  // Newest period first; up two places, down one, new; the oldest shown has no movement.
  const size_t december = html.find("<h4>2026-12-01 to now</h4>");
  const size_t november = html.find("<h4>2026-11-01 to 2026-11-30</h4>");
  ASSERT_NE(december, std::string::npos);
  EXPECT_LT(december, november);
  EXPECT_NE(html.find("<li value=\"1\">Joe Miller 60<span class=\"mv up\"><span "
                      "aria-hidden=\"true\">\xE2\x96\xB2</span>1<span class=\"sr\"> places "
                      "up</span></span></li>"),
            std::string::npos);
  EXPECT_NE(html.find("<li value=\"2\">Ann 30<span class=\"mv down\">"), std::string::npos);
  EXPECT_NE(html.find("<li value=\"3\">Bob 5<span class=\"mv up\">new</span></li>"),
            std::string::npos);
  // The item ends right after the count, so it has no movement.
  EXPECT_NE(html.find("<li value=\"1\">Ann 50</li>"), std::string::npos);
}

// The oldest period shown has a movement only when the history holds one before it.
TEST(HtmlTrendsTest, TheOldestPeriodsMovementFollowsTheHistory) {
  // Both cases use the same place with no previous one; only the flag decides between nothing and
  // "new".
  struct Case {
    const char* Label;
    bool OldestHasBefore;
    const char* Item;  // of the oldest's place 2, new against the period before
  };
  const Case cases[] = {
      {"the history's first", false, "<li value=\"2\">Joe Miller 40</li>"},
      {"a longer history", true,
       "<li value=\"2\">Joe Miller 40<span class=\"mv up\">new</span></li>"},
  };
  for (const Case& c : cases) {
    Trends trend = ThreePeriods();
    trend.OldestHasBefore = c.OldestHasBefore;
    EXPECT_NE(TrendSections(trend, "board", "the board").find(c.Item), std::string::npos)
        << c.Label;
  }
}

TEST(HtmlTrendsTest, TheStripComparesWithTheLastPeriod) {
  struct Case {
    std::string Label;
    StripFigure Figure;
    std::string Shown;
  };
  // A Before of -1 takes the note, or the default words when the note is empty; the others cover
  // each direction of change.
  const Case cases[] = {
      {"more",
       {"Messages", 1234, 1000, {}},
       "<dd>1,234<small class=\"up\">+234 on the last period "
       "(1,000)</small></dd>"},
      {"fewer",
       {"Posters", 40, 44, {}},
       "<dd>40<small class=\"down\">\xE2\x88\x92"
       "4 on the last period (44)</small></dd>"},
      {"same",
       {"Areas", 5, 5, {}},
       "<small class=\"same\">\xC2\xB1"
       "0 on the last period (5)</small>"},
      {"no period before", {"Messages", 7, -1, {}}, "<dd>7<small>no period before</small></dd>"},
      {"a note of its own",
       {"New posters", 3, -1, "never seen in an earlier period"},
       "<dd>3<small>never seen in an earlier period</small></dd>"},
  };
  for (const Case& c : cases)
    EXPECT_NE(SummaryStrip({c.Figure}).find(c.Shown), std::string::npos) << c.Label;
  EXPECT_EQ(SummaryStrip({}), "");
  // The open December period is compared with November, not with the oldest one.
  const std::vector<StripFigure> figures = TrendFigures(ThreePeriods());
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].Now, 1234);
  EXPECT_EQ(figures[0].Before, 1500);
  EXPECT_EQ(figures[1].Before, 40);
  EXPECT_EQ(TrendSections(Trends{}, "area", "x"), "");
}

}  // namespace
}  // namespace exporter
