// KORVANEX's part of the history: one run's rows in korvan.db, written as the run goes
// and made durable with its files.
//
// A board that has a korvan.db gets the run in one transaction, begun when the area work
// starts; after the run's files are flushed and before korvan.int names them, the run is
// committed with a proof (the length and CRC of every tally file and korvan.num it
// writes), and the proof is cleared once they are in place. A start that finds a proof
// settles the run by the files: in place, the proof goes; not, the run goes
// (settle.h). A board without korvan.db gets a new one as one more file of the commit,
// built in its temporary file and renamed into place with the tally files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/commit/intent_record.h"
#include "platform/database/database.h"
#include "platform/files/dos_files.h"
#include "shared/hudson.h"
#include "shared/poster_record.h"

namespace history {

struct RunStart {
  std::string Switches;  // "/r /n", as the run took them
  uint16_t PointerBefore = 0;
  bool ClosesPeriod = false;  // /n
};

class RunLog {
 public:
  RunLog() = default;
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  ~RunLog();

  // Opens korvan.db (or starts a new one) and begins the run. A korvan.db that can't be
  // used stops the run here, before any file changed.
  void Begin(const RunStart& start);
  bool IsOpen() const { return Database.IsOpen(); }
  bool IsNewHistory() const { return NewHistory; }

  // The area whose tally file was just loaded: its current period is the one that
  // starts on `periodStart`; a period the history does not know yet gets `loaded` (the
  // records the tally file held) as its opening state.
  void EnterArea(std::string_view name, uint16_t board, int32_t periodStart,
                 std::span<const shared::PosterRecord> loaded);
  // A message credited to poster record `record` (1 to 1024) of the current area.
  void NoteMessage(uint16_t record, uint16_t blocks, bool reply, shared::MessageStamp stamp);
  // Record `record` is given to another author: what this run credited to its old one
  // is kept under the old name and address.
  void RetireRecord(uint16_t record, std::string_view name, std::string_view address);
  // The current area's scan is done; `posters` is its poster table.
  void LeaveArea(std::span<const shared::PosterRecord> posters);
  // With /n: the current area's period ends on `endDay`, its records as `posters`.
  void ClosePeriod(std::span<const shared::PosterRecord> posters, int32_t endDay);
  // The run's figures, before its files are committed. A new history is finished here
  // and joins the run's pending files.
  void Finish(uint16_t pointerAfter, int64_t messages);

  // The commit's steps (commit_participant.h).
  void BeforeRecord(const dos::IntentRecord& record);
  void AfterCommit();

 private:
  struct Credit {
    int64_t Messages = 0, Blocks = 0, Replies = 0;
  };
  struct Retired {
    uint32_t At = 0;  // name and address in RetiredTexts
    uint8_t NameSize = 0, AddressSize = 0;
    Credit Counts;
  };
  int64_t TextId(std::string_view text);
  // `text` as a JSON value at `out`: a string of its bytes, or its id where it holds a
  // NUL; returns the end.
  char* PutJsonText(char* out, std::string_view text);
  // Room in Json for one more entry of a packed value with this name and address, its
  // comma written where it follows another; the entry ends with Json.End.
  char* EntryRoom(std::string_view name, std::string_view address);
  int64_t AreaId(std::string_view name, uint16_t board);
  void WriteSnapshot(int64_t period, int kind, std::span<const shared::PosterRecord> posters);
  // A credit of the area being left: retired ones first, by their place in
  // RetiredCredits, then the records' (Source past them, record - 1), which is the
  // order they were noted in.
  struct PendingCredit {
    size_t Hash = 0;  // of the name
    uint32_t Source = 0;
    uint32_t AddressOf = 0;  // the Source whose address the entry takes; kMerged when none
  };
  static constexpr uint32_t kMerged = UINT32_MAX;
  std::string_view PendingName(uint32_t source,
                               std::span<const shared::PosterRecord> posters) const;
  std::string_view PendingAddress(uint32_t source,
                                  std::span<const shared::PosterRecord> posters) const;
  Credit& PendingCounts(uint32_t source);

  dos::Database Database;
  dos::File NewFile;  // the temporary of a new korvan.db
  bool NewHistory = false;
  int64_t Run = 0;
  int64_t Area = 0;
  int64_t Period = 0;  // the current area's
  std::vector<Credit> ByRecord;
  std::vector<Retired> RetiredCredits;
  std::string RetiredTexts;
  std::unordered_map<int64_t, int64_t> HourCounts;  // day * 32 + hour + 1 -> messages
  // Texts by their bytes, looked up without a copy.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, int64_t, TextHash, std::equal_to<>> Texts;
  int64_t TextsBefore = 0;  // the texts the history held when the run began, about
  int64_t TextMisses = 0;   // texts not in Texts when asked for
  bool AllTextsRead = false;
  std::vector<PendingCredit> Pending;  // the current area's credits, as LeaveArea writes them
  dos::TextBuilder Json;               // the packed value being written
  dos::Statement FindText, InsertText, FindArea, InsertArea, SetBoard, FindPeriod, InsertPeriod,
      EndPeriod, InsertSnapshot, InsertOpening, LastFigures, InsertFigures, PeriodReplies,
      InsertAreaRun, FinishRun;
  dos::BatchInsert Tallies, FirstSeen;
  bool Committed = false;
};

// The entries of a run's commit that prove it in place: tally files and korvan.num.
dos::IntentRecord ProofOf(const dos::IntentRecord& record);

}  // namespace history
