// What korvastat reads of the history: the closed periods, and the current period's
// messages per day. Read under the run lock, through a connection that only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// nullopt without korvan.db (or with one of an older schema, which the next KORVANEX
// run brings up to date). A korvan.db that is not the suite's, is newer or fails its
// check stops as it stops KORVANEX.
std::optional<HistoryFacts> ReadHistoryFacts();

}  // namespace history
