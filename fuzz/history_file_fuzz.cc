// Any bytes as korvan.db (and, by the first byte, as its rollback journal as well): the
// start of a program settles it, KORVANEX opens it, writes a run into it and commits it,
// and its views are read. Each either goes through or ends in a stop with a DOS error
// number of its own; a crash, a hang or a sanitizer report is the finding.
#include <set>
#include <vector>

#include "exporter/export/board_trends.h"
#include "exporter/export/json_export.h"
#include "fuzz/fuzz_support.h"
#include "history/history_text.h"
#include "history/run_log.h"
#include "history/settle.h"
#include "platform/commit/intent_record.h"
#include "shared/poster_record.h"

namespace {

// The numbers a stop over korvan.db may end with: 12 for a file that is not the suite's
// or is newer, else the run-time errors of a file.
bool IsStopOfAFile(int number) {
  static const std::set<int> kNumbers = {2, 3, 4, 5, 12, 100, 101, 150, 162, 203};
  return kNumbers.contains(number);
}

void CheckStop(const std::optional<int>& stop, std::string_view what) {
  if (stop) fuzz::Check(IsStopOfAFile(*stop), what);
}

shared::PosterRecord Poster(std::string_view name) {
  shared::PosterRecord record;
  record.Name.Assign(name);
  record.Address.Assign("2:280/1");
  record.Posts = 2;
  record.TextBlocks = 3;
  return record;
}

// A short run: one area entered, two messages noted, its period closed, the run finished
// and committed with a proof that names nothing.
void WriteRun() {
  history::RunLog log;
  log.Begin({"/r /n", 7});
  const std::vector<shared::PosterRecord> posters = {Poster("Ann"), Poster("Bob")};
  log.EnterArea("General", 1, 740394, posters);
  log.NoteMessage(1, 2, true, {740400, 9});
  log.NoteMessage(2, 1, false, {0, -1});
  log.LeaveArea(posters);
  log.ClosePeriod(posters, 740420);
  log.Finish(9, 2);
  log.BeforeRecord(dos::IntentRecord{});
  log.AfterCommit();
}

// korvastat's read: the views' rows, the trends built from them and the JSON of them.
void ReadTrends() {
  exporter::HistoryRows rows;
  if (!history::ReadHistoryFacts(&rows)) return;
  exporter::BoardTallies board;
  board.HistoryKept = true;
  board.Today = 740420;
  board.Areas.resize(1);
  board.Areas[0].Name = "General";
  exporter::FillTrends(board, rows, exporter::NameRules{});
  const std::string document = exporter::JsonDocument(board);
  fuzz::Check(document.find("\"trends\":{") != std::string::npos, "the trends are written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputScope scope;
  fuzz::InputReader input(data, size);
  const uint8_t flags = input.Byte();
  std::span<const uint8_t> rest = input.Rest();
  std::span<const uint8_t> journal;
  if ((flags & 1) != 0 && rest.size() >= 2) {
    // A journal of the length the next two bytes give, from the end of the input.
    const size_t length = std::min<size_t>(rest.size() - 2, size_t{rest[0]} | size_t{rest[1]} << 8);
    journal = rest.subspan(rest.size() - length);
    rest = rest.subspan(2, rest.size() - 2 - length);
  }
  fuzz::WriteScratchFile("korvan.db", rest);
  if ((flags & 1) != 0) fuzz::WriteScratchFile("korvan.db-journal", journal);

  CheckStop(fuzz::StopOf([] { history::SettleUnprovenRuns(); }),
            "settling a korvan.db stops only as over a file");
  CheckStop(fuzz::StopOf(WriteRun), "a run on a korvan.db stops only as over a file");
  CheckStop(fuzz::StopOf([] { (void)history::HistoryText("korvan.db"); }),
            "reading the views stops only as over a file");
  CheckStop(fuzz::StopOf(ReadTrends), "korvastat's trends stop only as over a file");
  return 0;
}
