/*
 * Runs a fixed list of queries on a history's views and writes each query as a heading above its
 * rows, so rewording a query changes the text too.
 */
#include "history/history_text.h"

#include "platform/database/database.h"

namespace history {

std::string HistoryText(const std::string& hostPath, bool playJournal) {
  dos::Database database = dos::Database::Open(
      hostPath, hostPath,
      playJournal ? dos::Database::Access::ReadWrite : dos::Database::Access::ReadOnly, false);
  // Only poster_periods is sorted here; the other rows come in whatever order their views give,
  // and comparing two texts relies on it.
  constexpr const char* kViews[] = {
      "SELECT run, switches, pointer_before, pointer_after, messages FROM runs",
      "SELECT area, board, period_start, period_end, messages, posters FROM periods",
      ("SELECT area, period_start, name, address, messages, blocks, replies, record"
       " FROM poster_periods ORDER BY area, period_start, record, name"),
      "SELECT run, area, name, messages, blocks, replies FROM poster_runs",
      "SELECT area, day, hour, messages FROM area_hours",
  };
  std::string text;
  for (const char* query : kViews) {
    text += query;
    text += '\n';
    dos::Statement rows = database.Prepare(query);
    while (rows.Step()) {
      for (int column = 0; column < rows.ColumnCount(); ++column) {
        text += column == 0 ? "" : "|";
        // NULL is spelled out to differ from an empty text: 7, NULL and an empty text give
        // "7|NULL|".
        text += rows.IsNull(column) ? std::string_view("NULL") : rows.Text(column);
      }
      text += '\n';
    }
  }
  return text;
}

}  // namespace history
