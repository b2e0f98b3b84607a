#include "history/history_reader.h"

#include "history/schema.h"
#include "platform/database/database.h"

namespace history {

std::optional<HistoryFacts> ReadHistoryFacts() {
  HistoryFacts facts;
  std::optional<dos::Database> database = OpenHistoryForReading(facts.JournalLeft);
  if (facts.JournalLeft) return facts;
  if (!database) return std::nullopt;
  facts.UnsettledRun = database->QueryInt("SELECT COUNT(*) FROM run WHERE proof IS NOT NULL") > 0;
  dos::Statement closed = database->Prepare(
      "SELECT area, board, period_start, period_end, messages, posters FROM periods"
      " WHERE period_end IS NOT NULL ORDER BY area, period_start, period_end");
  while (closed.Step()) {
    facts.ClosedPeriods.push_back(
        {std::string(closed.Text(0)), static_cast<uint16_t>(closed.Int(1)),
         std::string(closed.Text(2)), std::string(closed.Text(3)), closed.Int(4), closed.Int(5)});
  }
  // The current periods' messages per day, from the settled runs that credited them.
  dos::Statement days = database->Prepare(
      "SELECT a.name, date(h.day + 1720981.5), SUM(h.messages)"
      " FROM hour_count h JOIN period_state ps ON ps.period = h.period"
      " JOIN area a ON a.id = ps.area"
      " WHERE ps.end_day IS NULL AND h.run IN (SELECT id FROM settled_run)"
      " GROUP BY a.name, h.day ORDER BY a.name, h.day");
  while (days.Step()) {
    facts.CurrentDays.push_back({std::string(days.Text(0)),
                                 days.IsNull(1) ? std::string() : std::string(days.Text(1)),
                                 days.Int(2)});
  }
  return facts;
}

}  // namespace history
