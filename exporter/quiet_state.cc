#include "exporter/quiet_state.h"

#include <optional>
#include <string>

#include "exporter/export/board_reader.h"
#include "exporter/export/board_trends.h"
#include "history/history_reader.h"
#include "platform/commit/commit_recovery.h"
#include "platform/commit/intent_record.h"
#include "platform/run/run_lock.h"
#include "platform/stop/dos_errors.h"

namespace exporter {

void WaitForQuietState() {
  dos::HoldRunLockForReading("korvastat");
  if (dos::InspectIntentRecord() != dos::IntentState::None) {
    dos::WriteNoticeLine(std::string(kInterruptedRunLine));
    dos::Exit(kInterruptedRunExitCode);
  }
}

void ReadHistory(BoardTallies& board, const NameRules& rules) {
  HistoryRows rows;
  std::optional<history::HistoryFacts> facts = history::ReadHistoryFacts(&rows);
  if (!facts) {
    if (board.TalliesHeld) FillTrends(board, rows, rules);
    return;
  }
  if (facts->JournalLeft) {
    dos::WriteNoticeLine(std::string(kHistoryJournalLine));
    dos::Exit(kInterruptedRunExitCode);
  }
  if (facts->UnsettledRun) {
    dos::WriteNoticeLine(std::string(kUnsettledHistoryLine));
    dos::Exit(kInterruptedRunExitCode);
  }
  if (!board.TalliesHeld) {
    for (AreaTallies& area : board.Areas) ReadAreaTallies(board.Config, area);
    board.TalliesHeld = true;
  }
  board.HistoryKept = true;
  board.ClosedPeriods = std::move(facts->ClosedPeriods);
  for (history::DayCount& day : facts->CurrentDays)
    for (AreaTallies& area : board.Areas)
      if (area.Name == day.Area) area.Days.push_back(day);
  FillTrends(board, rows, rules);
}

}  // namespace exporter
