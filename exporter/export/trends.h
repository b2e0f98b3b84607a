// The board over time, as korvastat shows it: each area's and the whole board's figures
// per period and per week, who is new, who came back and who went quiet, the top ten of
// each period with its movement, and when people write. Read from the history's views
// and the current tally files. Names are as korvastat.names merges them (spellings that
// differ only in letter case are one person), robots left out; an area left out as
// private is not here at all. Names, addresses and areas are code page 437 bytes, as
// everywhere in korvastat's state; the outputs turn them into UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/poster_record.h"

namespace exporter {

struct PeriodTotals {
  std::string Start;  // ISO date
  std::string End;    // ISO date; empty for the current period
  int64_t Messages = 0;
  int64_t Posters = 0;  // people, after the merging
};

struct WeekTotals {
  std::string Monday;  // ISO date of the week's Monday
  int64_t Messages = 0;
};

struct TopPlace {
  int Place = 0;  // 1 to 10; equal messages are ordered by name, then address
  std::string Name;
  int64_t Messages = 0;
  int PreviousPlace = 0;  // the place in the period before; 0 when not in its top ten
};

struct PeriodTop {
  std::string Start, End;  // as in PeriodTotals
  std::vector<TopPlace> Places;
};

struct Trends {
  // The last 12 periods, oldest first, the current one last.
  std::vector<PeriodTotals> Periods;
  // The last 26 weeks up to the day of generation, oldest first, empty weeks included,
  // by the day each header's own date names. The weeks and Heat count every message,
  // robots' too: the history keeps them per area, day and hour, not per author.
  std::vector<WeekTotals> Weeks;
  // This period's posters never seen in an earlier period; this period's posters seen in
  // an earlier one; the previous period's posters with no message this period. Each list
  // ordered by name.
  std::vector<std::string> NewPosters, ReturningPosters, QuietPosters;
  std::vector<PeriodTop> Tops;  // the last 12 periods, as Periods
  // The history holds a period before the oldest of Tops (it is longer than the trends
  // look back), so that the oldest's movement is against that period; without one the
  // oldest is the history's first and has no movement.
  bool OldestHasBefore = false;
  // Messages per weekday (0 Monday to 6 Sunday) and hour (0 to 23) of the header's own
  // date and time, over the whole history; those whose day or hour is unknown in Unplaced.
  std::array<std::array<int64_t, 24>, 7> Heat{};
  int64_t Unplaced = 0;
};

struct BoardPoster {
  std::string Name;
  int64_t Messages = 0;            // this period, summed over the areas
  std::vector<std::string> Areas;  // the areas he writes in this period, most messages first
};

struct BoardTrends {
  Trends Board;                         // all published areas together
  std::vector<std::string> QuietAreas;  // areas without a message in the last three periods
  std::vector<BoardPoster> TopPosters;  // this period, most messages first, ties by name
};

// One area's posters of a closed period, as its tally file held them at the /n (merged
// and without robots, as the pages show them).
struct ClosedAreaTallies {
  std::string Name;
  std::string Title;
  uint16_t Board = 0;
  std::string Start;     // the area's own period start (ISO date); the board's is the earliest
  bool Private = false;  // korvastat.names keeps it off the page (it is in the CSV)
  std::vector<shared::PosterRecord> Posters;  // most messages first, ties by name then address
};

// A closed period of the whole board: the areas that /n closed together, private ones
// included (the page is handed the board without them).
struct ClosedBoard {
  std::string Start, End;  // ISO dates
  std::vector<ClosedAreaTallies> Areas;
};

}  // namespace exporter
