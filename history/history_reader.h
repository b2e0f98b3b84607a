// What korvastat reads of the history: the closed periods, the current period's messages
// per day, and the rows of the views periods, poster_periods and area_hours, handed one
// by one to whoever builds the board's trends from them. Read under the run lock,
// through a connection that only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace history {

struct ClosedPeriod {
  std::string Area;  // code page 437, as the area list names it
  uint16_t Board = 0;
  std::string Start, End;  // ISO dates; empty where the day number names no date
  int64_t Messages = 0;
  int64_t Posters = 0;
};

struct DayCount {
  std::string Area;
  std::string Day;  // ISO date; empty for the messages whose header's date was unknown
  int64_t Messages = 0;
};

struct HistoryFacts {
  // A run was committed but not yet seen in place: a start of KORVANEX, KORVACFG,
  // TALVERIN or Pinmark settles it first.
  bool UnsettledRun = false;
  // A writer that stopped left korvan.db-journal, which only a writer plays back: then
  // nothing else was read.
  bool JournalLeft = false;
  std::vector<ClosedPeriod> ClosedPeriods;  // by area, then start
  std::vector<DayCount> CurrentDays;        // by area, then day (unknown first)
};

// A row of the view periods (korvan.db(5)), every text valid only during the call.
struct PeriodRow {
  std::string_view Area;
  uint16_t Board = 0;
  std::string_view Start, End;  // ISO dates; End empty for the current period
  int64_t Messages = 0;
  int64_t Posters = 0;
};

// A row of poster_periods.
struct PosterPeriodRow {
  std::string_view Area;
  std::string_view Start, End;  // as in PeriodRow
  std::string_view Name, Address;
  int64_t Messages = 0;
  int64_t Blocks = 0;
  int Record = 0;  // the record's number in a closed period's tally file; 0 in the current one
};

// A row of area_hours.
struct HourRow {
  std::string_view Area;
  std::string_view Day;  // ISO date; empty where the header's date was unknown
  int Hour = -1;         // 0 to 23; -1 where the header's time was unknown
  int64_t Messages = 0;
};

// Takes the views' rows. The rows of periods come in the view's order (by area, then
// start, then the order in which the periods began, which tells apart several periods
// that began and ended on one day); those of poster_periods grouped by area and period,
// each closed period's records in their order.
class ViewRows {
 public:
  virtual ~ViewRows() = default;
  virtual void Period(const PeriodRow& row) = 0;
  virtual void PosterPeriod(const PosterPeriodRow& row) = 0;
  virtual void Hour(const HourRow& row) = 0;
};

// nullopt without korvan.db (or with one of an older schema, which the next KORVANEX
// run brings up to date). A korvan.db that is not the suite's, is newer or fails its
// check stops as it stops KORVANEX.
// With `rows`, every row of the three views goes to it too, before the function returns.
std::optional<HistoryFacts> ReadHistoryFacts(ViewRows* rows = nullptr);

}  // namespace history
