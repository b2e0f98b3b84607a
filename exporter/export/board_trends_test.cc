// The trends from rows of the history's views handed over in code: the periods of an
// area and of the board, who is new, back and quiet, the top ten with its movement, the
// weeks and the hours, two /n on one day, and the names as the rules merge them.
#include "exporter/export/board_trends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "exporter/export/export_test_support.h"
#include "shared/calendar.h"

namespace exporter {
namespace {

struct Row {
  const char* Area;
  const char* Start;
  const char* End;
  const char* Name;
  int64_t Messages;
  int Record;  // 0 in the current period
};

// A board of the areas "A" (board 1) and "B" (board 2) with these periods and rows, in
// the order the views give them, on 2026-12-16 (a Wednesday).
struct Board {
  BoardTallies Tallies;
  HistoryRows Rows;
};

void Fill(Board& board, const std::vector<history::PeriodRow>& periods,
          const std::vector<Row>& rows, const std::vector<history::HourRow>& hours,
          const NameRules& rules = {}) {
  board.Tallies.HistoryKept = true;
  board.Tallies.Today = shared::DayNumber(2026, 12, 16);
  for (const char* name : {"A", "B"}) {
    AreaTallies area;
    area.Name = name;
    area.Title = std::string("Title ") + name;
    area.BoardNumber = name[0] == 'A' ? 1 : 2;
    board.Tallies.Areas.push_back(area);
  }
  for (const history::PeriodRow& period : periods) board.Rows.Period(period);
  for (const Row& row : rows)
    board.Rows.PosterPeriod(
        {row.Area, row.Start, row.End, row.Name, "1:1/1", row.Messages, 1, row.Record});
  for (const history::HourRow& hour : hours) board.Rows.Hour(hour);
  FillTrends(board.Tallies, board.Rows, rules);
}

std::vector<std::string> Names(const std::vector<TopPlace>& places) {
  std::vector<std::string> names;
  for (const TopPlace& place : places)
    names.push_back(place.Name + " " + std::to_string(place.Messages) + " " +
                    std::to_string(place.Place) + "<" + std::to_string(place.PreviousPlace));
  return names;
}

TEST(BoardTrendsTest, AreaPeriodsNewReturningQuietAndTheTopWithItsMovement) {
  Board board;
  Fill(board,
       {{"A", 1, "2026-10-01", "2026-11-01", 5, 2},
        {"A", 1, "2026-11-01", "2026-12-01", 6, 3},
        {"A", 1, "2026-12-01", "", 4, 2}},
       {{"A", "2026-10-01", "2026-11-01", "Ann", 3, 1},
        {"A", "2026-10-01", "2026-11-01", "Bob", 2, 2},
        {"A", "2026-11-01", "2026-12-01", "Cy", 4, 1},
        {"A", "2026-11-01", "2026-12-01", "Ann", 1, 2},
        {"A", "2026-11-01", "2026-12-01", "bob", 1, 3},
        {"A", "2026-12-01", "", "Ann", 2, 0},
        {"A", "2026-12-01", "", "Dee", 2, 0}},
       {});
  const Trends& a = board.Tallies.Areas[0].Trend;
  ASSERT_EQ(a.Periods.size(), 3u);
  EXPECT_EQ(a.Periods[0].Start, "2026-10-01");
  EXPECT_EQ(a.Periods[1].Messages, 6);
  EXPECT_EQ(a.Periods[1].Posters, 3);
  EXPECT_EQ(a.Periods[2].End, "");
  EXPECT_EQ(a.Periods[2].Messages, 4);
  EXPECT_EQ(a.NewPosters, std::vector<std::string>{"Dee"});
  EXPECT_EQ(a.ReturningPosters, std::vector<std::string>{"Ann"});
  // "Bob" and "bob" are one person, shown as the spelling with the most messages.
  EXPECT_EQ(a.QuietPosters, (std::vector<std::string>{"Bob", "Cy"}));
  ASSERT_EQ(a.Tops.size(), 3u);
  EXPECT_EQ(Names(a.Tops[0].Places), (std::vector<std::string>{"Ann 3 1<0", "Bob 2 2<0"}));
  EXPECT_EQ(Names(a.Tops[1].Places),
            (std::vector<std::string>{"Cy 4 1<0", "Ann 1 2<1", "Bob 1 3<2"}));
  // Equal messages by name.
  EXPECT_EQ(Names(a.Tops[2].Places), (std::vector<std::string>{"Ann 2 1<2", "Dee 2 2<0"}));
  EXPECT_TRUE(board.Tallies.Areas[1].Trend.Periods.empty());
}

// Two /n on 2026-12-01 closed A twice; B came to the list between them. The records of
// A's two periods of that day tell them apart, and the board's periods line up by the
// /n that closed them.
TEST(BoardTrendsTest, PeriodsClosedOnOneDayAreTheBoardsPeriodsInTurn) {
  Board board;
  Fill(board,
       {{"A", 1, "2026-11-01", "2026-12-01", 3, 1},
        {"A", 1, "2026-12-01", "2026-12-01", 2, 2},
        {"A", 1, "2026-12-01", "", 1, 1},
        {"B", 2, "2026-12-01", "2026-12-01", 7, 1},
        {"B", 2, "2026-12-01", "", 0, 0}},
       {{"A", "2026-11-01", "2026-12-01", "Ann", 3, 1},
        {"A", "2026-12-01", "2026-12-01", "Bob", 1, 1},
        {"A", "2026-12-01", "2026-12-01", "Ann", 1, 2},
        {"B", "2026-12-01", "2026-12-01", "ANN", 7, 1},
        {"A", "2026-12-01", "", "Cy", 1, 0}},
       {});
  const Trends& whole = board.Tallies.Trend.Board;
  ASSERT_EQ(whole.Periods.size(), 3u);
  EXPECT_EQ(whole.Periods[0].Messages, 3);
  EXPECT_EQ(whole.Periods[1].Messages, 9);
  EXPECT_EQ(whole.Periods[1].Posters, 2);  // Ann in A and ANN in B are one person
  EXPECT_EQ(whole.Periods[2].Messages, 1);
  EXPECT_EQ(whole.QuietPosters, (std::vector<std::string>{"ANN", "Bob"}));
  ASSERT_EQ(board.Tallies.ClosedBoards.size(), 2u);
  const ClosedBoard& second = board.Tallies.ClosedBoards[1];
  EXPECT_EQ(second.Start, "2026-12-01");
  ASSERT_EQ(second.Areas.size(), 2u);
  EXPECT_EQ(second.Areas[0].Name, "A");
  EXPECT_EQ(second.Areas[0].Title, "Title A");
  ASSERT_EQ(second.Areas[0].Posters.size(), 2u);
  EXPECT_EQ(second.Areas[0].Posters[0].Name.Text(), "Ann");  // equal counts by name
  EXPECT_EQ(second.Areas[1].Posters[0].Posts, 7);
  EXPECT_EQ(board.Tallies.ClosedBoards[0].Areas.size(), 1u);
  EXPECT_EQ(board.Tallies.Areas[0].Trend.Periods[1].Messages, 2);
  ASSERT_EQ(board.Tallies.Trend.TopPosters.size(), 1u);
  EXPECT_EQ(board.Tallies.Trend.TopPosters[0].Name, "Cy");
  EXPECT_EQ(board.Tallies.Trend.TopPosters[0].Areas, std::vector<std::string>{"A"});
}

// Ann writes in every period, second behind Bob in the first: the oldest of the twelve
// periods shown has her movement only when the history holds a period before them.
TEST(BoardTrendsTest, TheOldestShownPeriodKnowsWhetherOneCameBefore) {
  for (int count : {1, 11, 12, 13, 14}) {
    std::vector<std::string> starts;
    for (int k = 0; k < count; ++k) {
      char start[16];
      std::snprintf(start, sizeof start, "%04d-%02d-01", 2025 + k / 12, 1 + k % 12);
      starts.push_back(start);
    }
    std::vector<history::PeriodRow> periods;
    std::vector<Row> rows;
    for (int k = 0; k < count; ++k) {
      const char* end = k + 1 < count ? starts[static_cast<size_t>(k + 1)].c_str() : "";
      const char* start = starts[static_cast<size_t>(k)].c_str();
      periods.push_back({"A", 1, start, end, k == 0 ? 3 : 1, k == 0 ? 2 : 1});
      if (k == 0) rows.push_back({"A", start, end, "Bob", 2, 1});
      rows.push_back({"A", start, end, "Ann", 1, k + 1 < count ? (k == 0 ? 2 : 1) : 0});
    }
    Board board;
    Fill(board, periods, rows, {});
    for (const Trends* trend : {&board.Tallies.Areas[0].Trend, &board.Tallies.Trend.Board}) {
      const size_t shown = std::min<size_t>(static_cast<size_t>(count), kTrendPeriods);
      ASSERT_EQ(trend->Tops.size(), shown) << count;
      EXPECT_EQ(trend->OldestHasBefore, count > 12) << count;
      const std::vector<TopPlace>& oldest = trend->Tops[0].Places;
      const auto ann = std::find_if(oldest.begin(), oldest.end(),
                                    [](const TopPlace& place) { return place.Name == "Ann"; });
      ASSERT_NE(ann, oldest.end()) << count;
      // Against the first period, where she was second; the first itself has nothing.
      EXPECT_EQ(ann->PreviousPlace, count == 13 ? 2 : count > 13 ? 1 : 0) << count;
    }
  }
}

TEST(BoardTrendsTest, WeeksEndWithTodaysAndHoursGoByTheHeadersDayAndHour) {
  Board board;
  Fill(board, {{"A", 1, "2026-01-01", "", 0, 0}}, {},
       {{"A", "2026-12-14", 9, 2},     // Monday of today's week
        {"A", "2026-12-13", 23, 1},    // Sunday before
        {"A", "2026-06-22", 0, 5},     // the Monday of the 26th week back
        {"A", "2026-06-21", 10, 4},    // before it: the heat counts it, the weeks do not
        {"A", "", 3, 6},               // day unknown
        {"A", "2026-12-15", -1, 7}});  // hour unknown
  const Trends& a = board.Tallies.Areas[0].Trend;
  ASSERT_EQ(a.Weeks.size(), kTrendWeeks);
  EXPECT_EQ(a.Weeks.back().Monday, "2026-12-14");
  EXPECT_EQ(a.Weeks.back().Messages, 9);  // the 15th's count too: its day is known
  EXPECT_EQ(a.Weeks[kTrendWeeks - 2].Messages, 1);
  EXPECT_EQ(a.Weeks.front().Monday, "2026-06-22");
  EXPECT_EQ(a.Weeks.front().Messages, 5);
  EXPECT_EQ(a.Heat[0][9], 2);
  EXPECT_EQ(a.Heat[6][23], 1);
  EXPECT_EQ(a.Heat[6][10], 4);
  EXPECT_EQ(a.Unplaced, 13);
  EXPECT_EQ(board.Tallies.Trend.Board.Heat[0][0], 5);
}

TEST(BoardTrendsTest, RulesMergeSpellingsLeaveOutRobotsAndPrivateAreas) {
  const NamesFile file = ParseNames("same Joe Miller = J. Miller\nrobot Stats Bot\nprivate B\n");
  ASSERT_EQ(file.ProblemLine, 0) << file.Problem;
  Board board;
  Fill(board,
       {{"A", 1, "2026-11-01", "2026-12-01", 9, 3},
        {"A", 1, "2026-12-01", "", 0, 0},
        {"B", 2, "2026-10-15", "2026-12-01", 4, 1}},
       {{"A", "2026-11-01", "2026-12-01", "J. Miller", 4, 1},
        {"A", "2026-11-01", "2026-12-01", "STATS BOT", 3, 2},
        {"A", "2026-11-01", "2026-12-01", "joe miller", 2, 3},
        {"B", "2026-10-15", "2026-12-01", "Ann", 4, 1}},
       {}, file.Rules);
  const Trends& whole = board.Tallies.Trend.Board;
  ASSERT_EQ(whole.Periods.size(), 2u);
  EXPECT_EQ(whole.Periods[0].Messages, 6);
  EXPECT_EQ(whole.Periods[0].Posters, 1);
  EXPECT_EQ(Names(whole.Tops[0].Places), std::vector<std::string>{"Joe Miller 6 1<0"});
  // The closed period's tallies hold the private area too, marked (for the CSV).
  ASSERT_EQ(board.Tallies.ClosedBoards.size(), 1u);
  const ClosedBoard& closed = board.Tallies.ClosedBoards[0];
  // It starts where the published area's period does: the private one's earlier start is
  // not shown.
  EXPECT_EQ(closed.Start, "2026-11-01");
  ASSERT_EQ(closed.Areas.size(), 2u);
  EXPECT_FALSE(closed.Areas[0].Private);
  EXPECT_EQ(closed.Areas[0].Posters.size(), 1u);
  EXPECT_TRUE(closed.Areas[1].Private);
  EXPECT_EQ(closed.Areas[1].Board, 2);
  EXPECT_TRUE(board.Tallies.Areas[1].Trend.Periods.empty());
}

// The board's people: each person once over the areas, a private area's not among them,
// with or without a history.
TEST(BoardTrendsTest, ThePeopleOfTheBoardCountEachPersonOnce) {
  for (bool history : {false, true}) {
    SCOPED_TRACE(history);
    Board board;
    board.Tallies.Areas = {
        test_support::Area(
            "A", 1, {test_support::Poster("Ann", "", 2, 2), test_support::Poster("Bob", "", 1, 1)}),
        test_support::Area(
            "B", 2, {test_support::Poster("ANN", "", 1, 1), test_support::Poster("Cy", "", 1, 1)}),
        test_support::Area("C", 3, {test_support::Poster("Dee", "", 1, 1)})};
    board.Tallies.HistoryKept = history;
    FillTrends(board.Tallies, board.Rows, ParseNames("private C\n").Rules);
    EXPECT_EQ(board.Tallies.People, 3);
    EXPECT_EQ(board.Tallies.Areas[1].Posters[0].Name.Text(), "ANN");  // the area's own spelling
  }
}

// Three periods without a message make an area quiet; two do not.
TEST(BoardTrendsTest, AnAreaIsQuietAfterThreeEmptyPeriods) {
  Board board;
  Fill(board,
       {{"A", 1, "2026-09-01", "2026-10-01", 0, 0},
        {"A", 1, "2026-10-01", "2026-11-01", 0, 0},
        {"A", 1, "2026-11-01", "", 0, 0},
        {"B", 2, "2026-10-01", "2026-11-01", 0, 0},
        {"B", 2, "2026-11-01", "", 0, 0}},
       {}, {});
  EXPECT_EQ(board.Tallies.Trend.QuietAreas, std::vector<std::string>{"A"});
}

// Each area's lists spell a person as that area's records do, the current tally's and
// the history's together, an area only the history knows included; the board's lists as
// all areas do together.
TEST(BoardTrendsTest, EachAreaSpellsItsPeopleAsItsOwnRecordsDo) {
  Board board;
  board.Tallies.HistoryKept = true;
  board.Tallies.Today = shared::DayNumber(2026, 12, 16);
  board.Tallies.Areas = {test_support::Area("A", 1, {test_support::Poster("ann", "", 7, 7)}),
                         test_support::Area("B", 2, {})};
  for (const history::PeriodRow& period :
       std::vector<history::PeriodRow>{{"A", 1, "2026-11-01", "2026-12-01", 3, 1},
                                       {"A", 1, "2026-12-01", "", 2, 1},
                                       {"B", 2, "2026-11-01", "2026-12-01", 5, 2},
                                       {"OLD", 3, "2026-11-01", "2026-12-01", 1, 1}})
    board.Rows.Period(period);
  for (const Row& row : std::vector<Row>{{"A", "2026-11-01", "2026-12-01", "Ann", 3, 1},
                                         {"A", "2026-12-01", "", "Ann", 2, 0},
                                         {"B", "2026-11-01", "2026-12-01", "ANN", 4, 1},
                                         {"B", "2026-11-01", "2026-12-01", "Ann", 1, 2},
                                         {"OLD", "2026-11-01", "2026-12-01", "Ann", 1, 1}})
    board.Rows.PosterPeriod(
        {row.Area, row.Start, row.End, row.Name, "1:1/1", row.Messages, 1, row.Record});
  FillTrends(board.Tallies, board.Rows, {});
  ASSERT_EQ(board.Tallies.ClosedBoards.size(), 1u);
  std::vector<std::string> closed;
  for (const ClosedAreaTallies& area : board.Tallies.ClosedBoards[0].Areas) {
    ASSERT_EQ(area.Posters.size(), 1u) << area.Name;
    closed.push_back(area.Name + " " + area.Posters[0].Name.Text() + " " +
                     std::to_string(area.Posters[0].Posts));
  }
  // A: "ann" 7 in the current tally against "Ann" 3 + 2; B: "ANN" 4 against "Ann" 1.
  EXPECT_EQ(closed, (std::vector<std::string>{"A ann 3", "B ANN 5", "OLD Ann 1"}));
  EXPECT_EQ(board.Tallies.Areas[0].Posters[0].Name.Text(), "ann");
  EXPECT_EQ(Names(board.Tallies.Areas[1].Trend.Tops[0].Places),
            std::vector<std::string>{"ANN 5 1<0"});
  // The board: "Ann" 7 and "ann" 7 (the first in byte order), "ANN" 4.
  EXPECT_EQ(Names(board.Tallies.Trend.Board.Tops[0].Places), std::vector<std::string>{"Ann 9 1<0"});
}

}  // namespace
}  // namespace exporter
