// The board over time: what the history's views say, gathered row by row while korvan.db
// is read and then turned into each area's and the whole board's Trends, the board's
// top posters and the closed periods' tallies, with the names as korvastat.names and
// letter case make them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exporter/export/export_state.h"
#include "exporter/export/poster_names.h"
#include "history/history_reader.h"

namespace exporter {

// How many periods and weeks the trends look back, and how many posters the board's
// list holds.
constexpr size_t kTrendPeriods = 12;
constexpr size_t kTrendWeeks = 26;
constexpr size_t kTopPlaces = 10;
constexpr size_t kBoardTopPosters = 100;
// An area is quiet when its last this many periods have no message.
constexpr size_t kQuietAreaPeriods = 3;

// The views' rows as korvan.db hands them over, each text kept once.
class HistoryRows : public history::ViewRows {
 public:
  void Period(const history::PeriodRow& row) override;
  void PosterPeriod(const history::PosterPeriodRow& row) override;
  void Hour(const history::HourRow& row) override;

  struct PosterRow {
    uint32_t Name = 0, Address = 0;  // texts
    int64_t Messages = 0, Blocks = 0;
  };
  struct AreaPeriod {
    uint16_t Board = 0;
    std::string Start, End;
    int64_t Posters = 0;  // the view's count of records
    std::vector<PosterRow> Rows;
  };
  struct HourCell {
    int32_t Day = 0;  // day number; 0 where unknown
    int Hour = -1;
    int64_t Messages = 0;
  };
  struct AreaRows {
    std::string Name;
    std::vector<AreaPeriod> Periods;  // in the view's order
    std::vector<HourCell> Hours;
  };

  // The rows gathered: each area's periods with their posters.
  std::vector<AreaRows>& Finish();
  const std::string& Text(uint32_t id) const { return Texts[id]; }
  size_t TextCount() const { return Texts.size(); }

 private:
  uint32_t TextId(std::string_view text);
  AreaRows& AreaNamed(std::string_view name);

  // Rows of poster_periods in their turn: a group is one period's rows.
  struct Group {
    uint32_t Area = 0;
    std::string Start, End;
    std::vector<PosterRow> Rows;
  };
  std::vector<Group> Groups;
  int LastRecord = 0;
  std::vector<std::string> Texts;
  // Looked up by the view's text without a copy of it.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> TextIds;
  std::vector<AreaRows> Areas;
  std::unordered_map<std::string, uint32_t> AreaIds;
};

// Merges the posters of every area of `board` (korvastat.names, letter case), and with a
// history fills each area's Trend, the board's Trend and ClosedBoards from `rows`.
void FillTrends(BoardTallies& board, HistoryRows& rows, const NameRules& rules);

}  // namespace exporter
