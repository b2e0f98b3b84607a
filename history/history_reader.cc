/*
 * Collects closed periods and the current periods' daily counts into one HistoryFacts, and can
 * also pass the rows of three views to a ViewRows. The opening decides how far a read gets: a
 * leftover journal or an absent database ends it before the first query. Small column helpers turn
 * NULL or out-of-range values into empty texts or fixed numbers, so one damaged number doesn't end
 * the read.
 */
#include "history/history_reader.h"

#include "history/schema.h"
#include "platform/database/database.h"
#include "shared/board_record.h"

namespace history {

namespace {

std::string_view TextOrEmpty(const dos::Statement& statement, int column) {
  return statement.IsNull(column) ? std::string_view() : statement.Text(column);
}

// A number of korvan.db that must lie in [low, high]: a damaged one outside it is taken
// as `unknown` rather than cut down to a value that looks right.
int64_t InRangeOr(const dos::Statement& statement, int column, int64_t low, int64_t high,
                  int64_t unknown) {
  if (statement.IsNull(column)) return unknown;
  const int64_t value = statement.Int(column);
  return value < low || value > high ? unknown : value;
}

// A board number as the area list gives it (0: none that can be told).
uint16_t BoardOf(const dos::Statement& statement, int column) {
  // The range is checked before the cast, so a stored 65537 becomes 0 and does not wrap round to
  // board 1.
  return static_cast<uint16_t>(InRangeOr(statement, column, 0, shared::kBoardCount, 0));
}

// The three views as korvan.db(5) documents them, named by their columns only.
void ReadViewRows(dos::Database& database, ViewRows& rows) {
  // No ORDER BY here: the row order that ViewRows describes has to come from the views themselves.
  dos::Statement periods = database.Prepare(
      "SELECT area, board, period_start, period_end, messages, posters FROM periods");
  while (periods.Step()) {
    rows.Period({periods.Text(0), BoardOf(periods, 1), TextOrEmpty(periods, 2),
                 TextOrEmpty(periods, 3), periods.Int(4), periods.Int(5)});
  }
  dos::Statement posters = database.Prepare(
      "SELECT area, period_start, period_end, name, address, messages, blocks, record"
      " FROM poster_periods");
  while (posters.Step()) {
    rows.PosterPeriod({posters.Text(0), TextOrEmpty(posters, 1), TextOrEmpty(posters, 2),
                       posters.Text(3), posters.Text(4), posters.Int(5), posters.Int(6),
                       static_cast<int>(InRangeOr(posters, 7, 1, 1024, 0))});
  }
  dos::Statement hours = database.Prepare("SELECT area, day, hour, messages FROM area_hours");
  while (hours.Step()) {
    rows.Hour({hours.Text(0), TextOrEmpty(hours, 1),
               static_cast<int>(InRangeOr(hours, 2, 0, 23, -1)), hours.Int(3)});
  }
}

}  // namespace

std::optional<HistoryFacts> ReadHistoryFacts(ViewRows* rows) {
  HistoryFacts facts;
  std::optional<dos::Database> database = OpenHistoryForReading(facts.JournalLeft);
  // Tested before the missing database, so a leftover journal is reported as facts with
  // JournalLeft set, not as nullopt.
  if (facts.JournalLeft) return facts;
  if (!database) return std::nullopt;
  // RunLog commits a run with its proof and clears it in AfterCommit, so a proof still there marks
  // a run not yet settled.
  facts.UnsettledRun = database->QueryInt("SELECT COUNT(*) FROM run WHERE proof IS NOT NULL") > 0;
  dos::Statement closed = database->Prepare(
      "SELECT area, board, period_start, period_end, messages, posters FROM periods"
      " WHERE period_end IS NOT NULL ORDER BY area, period_start, period_end");
  while (closed.Step()) {
    facts.ClosedPeriods.push_back({std::string(closed.Text(0)), BoardOf(closed, 1),
                                   std::string(closed.Text(2)), std::string(closed.Text(3)),
                                   closed.Int(4), closed.Int(5)});
  }
  // The current periods' messages per day, from the settled runs that credited them.
  const bool packed = database->QueryInt("PRAGMA user_version") >= 3;
  // From schema 3 an area's hours in a run are one JSON array of [day, hour, messages], which
  // json_each unpacks; before that, hour_count has them as rows. Adding 1720981.5 makes a day
  // number a Julian day: 719606 gives 2440587.5, which is 1970-01-01.
  dos::Statement days = database->Prepare(
      packed ? "SELECT a.name, date((h.value ->> 0) + 1720981.5), SUM(h.value ->> 2)"
               " FROM area_run k JOIN period_state ps ON ps.period = k.period"
               " JOIN area a ON a.id = ps.area, json_each(k.hours) h"
               " WHERE ps.end_day IS NULL AND k.run IN (SELECT id FROM settled_run)"
               " GROUP BY a.name, h.value ->> 0 ORDER BY a.name, h.value ->> 0"
             : "SELECT a.name, date(h.day + 1720981.5), SUM(h.messages)"
               " FROM hour_count h JOIN period_state ps ON ps.period = h.period"
               " JOIN area a ON a.id = ps.area"
               " WHERE ps.end_day IS NULL AND h.run IN (SELECT id FROM settled_run)"
               " GROUP BY a.name, h.day ORDER BY a.name, h.day");
  while (days.Step()) {
    // An unknown day is NULL and stays NULL through date(), so its messages form one entry with an
    // empty Day.
    facts.CurrentDays.push_back({std::string(days.Text(0)),
                                 days.IsNull(1) ? std::string() : std::string(days.Text(1)),
                                 days.Int(2)});
  }
  // With an unsettled run the receiver gets no rows, so a caller must look at UnsettledRun before
  // taking that for an empty history.
  if (rows != nullptr && !facts.UnsettledRun) ReadViewRows(*database, *rows);
  return facts;
}

}  // namespace history
