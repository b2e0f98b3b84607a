#include "history/run_log.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <numeric>
#include <utility>

#include "history/schema.h"
#include "platform/files/replacements.h"
#include "platform/host/ascii_case.h"

namespace history {

namespace {

constexpr int kOpening = 0;
constexpr int kClosing = 1;
constexpr int64_t kRecordsPerSnapshot = 1024;

// "2027-01-04T06:38:18Z"
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         ascii::EqualNoCase(text.substr(text.size() - end.size()), end);
}

// The longest number a packed value holds, in characters.
constexpr size_t kNumberSize = 20;

char* PutNumber(char* out, int64_t number) {
  return std::to_chars(out, out + kNumberSize, number).ptr;
}

char* PutText(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

void Append(dos::TextBuilder& text, std::string_view piece) {
  text.End(PutText(text.Room(piece.size()), piece));
}

// The characters of `number` (not negative) as PutNumber writes it.
size_t NumberSize(int64_t number) {
  size_t size = 1;
  for (; number >= 10; number /= 10) ++size;
  return size;
}

// null where a value is not known.
char* PutNumberOrNull(char* out, std::optional<int64_t> number) {
  return number ? PutNumber(out, *number) : PutText(out, "null");
}

// Copies `text` to `out` where it goes into a JSON string as it is (no quote, backslash
// or control byte): true then. Eight bytes at a time, the last eight overlapping the
// ones before; a byte below 0x20, or one equal to a quote or a backslash, leaves its high
// bit set in `special`.
template <typename Word>
bool CopyPlainInJson(char* out, std::string_view text) {
  constexpr Word kOnes = static_cast<Word>(0x0101010101010101);
  constexpr Word kHighs = static_cast<Word>(0x8080808080808080);
  const auto zeroByte = [](Word word) -> Word {
    return static_cast<Word>((word - kOnes) & ~word & kHighs);
  };
  Word special = 0;
  const auto take = [&](size_t at) {
    Word word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    special |= static_cast<Word>(((word - 0x20 * kOnes) & ~word & kHighs) |
                                 zeroByte(word ^ static_cast<Word>('"' * kOnes)) |
                                 zeroByte(word ^ static_cast<Word>('\\' * kOnes)));
    std::memcpy(out + at, &word, sizeof word);
  };
  for (size_t at = 0; at + sizeof(Word) < text.size(); at += sizeof(Word)) take(at);
  take(text.size() - sizeof(Word));
  return special == 0;
}

bool CopyPlainInJson(char* out, std::string_view text) {
  if (text.size() >= 8) return CopyPlainInJson<uint64_t>(out, text);
  if (text.size() >= 4) return CopyPlainInJson<uint32_t>(out, text);
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == '"' || byte == '\\') return false;
    out[at] = text[at];
  }
  return true;
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

dos::IntentRecord ProofOf(const dos::IntentRecord& record) {
  dos::IntentRecord proof;
  for (const dos::IntentEntry& entry : record.Entries) {
    const std::string_view name = BaseName(entry.TargetPath);
    if (ascii::EqualNoCase(name, "korvan.num") || EndsWithIgnoringCase(name, ".dat"))
      proof.Entries.push_back(entry);
  }
  return proof;
}

RunLog::~RunLog() {
  if (Database.IsOpen() && !Committed) Database.TryExecute("ROLLBACK");
}

void RunLog::Begin(const RunStart& start) {
  if (HistoryIsPresent()) {
    Database = OpenHistoryForWriting(start.ClosesPeriod ? HistoryCheck::Whole
                                                        : HistoryCheck::WhatRunsWrite);
  } else {
    // A new history is one more file of the run's commit: none is there unless the run's
    // tally files are.
    NewHistory = true;
    NewFile = dos::Create(kHistoryFileName);
    Database = dos::Database::Open(NewFile.TemporaryPath(), kHistoryFileName,
                                   dos::Database::Access::ReadWrite, true);
    // The commit flushes the file; a run that stops removes it.
    Database.Execute("PRAGMA journal_mode = MEMORY");
    Database.Execute("PRAGMA synchronous = OFF");
    CreateSchema(Database);
  }
  // A page cache of 1 MB: a run's packed rows are a few MB at most on a new history, and
  // what does not fit goes to the file before the commit (the journal still holds the
  // pages as they were), which keeps the run's memory small.
  Database.Execute("PRAGMA cache_size = -1024");
  Database.Execute("BEGIN IMMEDIATE");
  FindText = Database.Prepare("SELECT id FROM text WHERE value = ?1");
  InsertText = Database.Prepare("INSERT INTO text (value) VALUES (?1)");
  FindArea = Database.Prepare("SELECT id, board FROM area WHERE name = ?1");
  InsertArea = Database.Prepare("INSERT INTO area (name, board) VALUES (?1, ?2)");
  SetBoard = Database.Prepare("UPDATE area SET board = ?2 WHERE id = ?1");
  FindPeriod = Database.Prepare(
      "SELECT id, start_day FROM period WHERE area = ?1 AND closed_by IS NULL"
      " ORDER BY id DESC LIMIT 1");
  InsertPeriod =
      Database.Prepare("INSERT INTO period (area, start_day, opened_by) VALUES (?1, ?2, ?3)");
  EndPeriod = Database.Prepare("UPDATE period SET end_day = ?2, closed_by = ?3 WHERE id = ?1");
  InsertSnapshot = Database.Prepare("INSERT INTO snapshot (period, kind, run) VALUES (?1, ?2, ?3)");
  Tallies = dos::BatchInsert(
      Database, "INSERT INTO tally (key, name, address, posts, blocks, replies, tie, position)", 8);
  FirstSeen = dos::BatchInsert(Database, "INSERT INTO first_seen (area, name, period)", 3,
                               "ON CONFLICT (area, name) DO NOTHING");
  LastFigures = Database.Prepare(
      "SELECT f.messages, f.posters FROM period_figures f JOIN run r ON r.id = f.run"
      " WHERE f.period = ?1 AND (r.proof IS NULL OR r.id = ?2) ORDER BY f.run DESC LIMIT 1");
  InsertFigures = Database.Prepare(
      "INSERT INTO period_figures (run, period, messages, posters) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (period, run) DO UPDATE SET messages = excluded.messages,"
      " posters = excluded.posters");
  PeriodReplies = Database.Prepare(
      "SELECT CASE WHEN typeof(c.value ->> 0) = 'integer'"
      " THEN (SELECT value FROM text WHERE id = c.value ->> 0) ELSE c.value ->> 0 END,"
      " SUM(c.value ->> 4)"
      " FROM area_run k, json_each(k.credits) c WHERE k.period = ?1"
      " AND (k.run = ?2 OR k.run IN (SELECT id FROM settled_run)) GROUP BY 1");
  // An area left twice in one run (two areas of one name) adds the second part's credits
  // and hours to the first's: an author's counts added up under the later address.
  InsertAreaRun = Database.Prepare(
      "INSERT INTO area_run (run, period, credits, hours) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (period, run) DO UPDATE SET"
      " credits = (SELECT json_group_array(json_array(name, address, messages, blocks, replies))"
      "   FROM (SELECT c.value ->> 0 AS name, c.value ->> 1 AS address,"
      "     SUM(c.value ->> 2) AS messages, SUM(c.value ->> 3) AS blocks,"
      "     SUM(c.value ->> 4) AS replies, MAX(c.later)"
      "     FROM (SELECT value, 0 AS later FROM json_each(area_run.credits) UNION ALL"
      "           SELECT value, 1 FROM json_each(excluded.credits)) c GROUP BY 1)),"
      " hours = (SELECT json_group_array(json_array(day, hour, messages))"
      "   FROM (SELECT h.value ->> 0 AS day, h.value ->> 1 AS hour, SUM(h.value ->> 2) AS messages"
      "     FROM (SELECT value FROM json_each(area_run.hours) UNION ALL"
      "           SELECT value FROM json_each(excluded.hours)) h GROUP BY 1, 2))");
  InsertOpening = Database.Prepare("INSERT INTO opening (snapshot, records) VALUES (?1, ?2)");
  FinishRun = Database.Prepare(
      "UPDATE run SET pointer_after = ?2, messages = ?3, proof = ?4 WHERE id = ?1");
  dos::Statement insertRun = Database.Prepare(
      "INSERT INTO run (started, switches, pointer_before, proof) VALUES (?1, ?2, ?3, ?4)");
  insertRun.Bind(1, UtcNow()).Bind(2, start.Switches).Bind(3, int64_t{start.PointerBefore});
  // Until its commit, a run of a kept history is not proven in place.
  if (NewHistory) {
    insertRun.BindNull(4);
  } else {
    insertRun.BindBlob(4, {});
  }
  insertRun.Run();
  Run = Database.LastInsertRowId();
  ByRecord.assign(kRecordsPerSnapshot + 1, Credit{});
  TextsBefore = Database.QueryInt("SELECT IFNULL(MAX(id), 0) FROM text");
}

int64_t RunLog::TextId(std::string_view text) {
  if (auto known = Texts.find(text); known != Texts.end()) return known->second;
  // A text looked up alone costs about what ten to twenty read in one go do: once a run
  // has missed a sixteenth of the texts there are, it reads them all, and then a text
  // not among them is new.
  if (!AllTextsRead && ++TextMisses * 16 > TextsBefore) {
    AllTextsRead = true;
    dos::Statement all = Database.Prepare("SELECT id, value FROM text");
    while (all.Step()) Texts.emplace(all.Text(1), all.Int(0));
    if (auto known = Texts.find(text); known != Texts.end()) return known->second;
  }
  int64_t id = 0;
  if (!AllTextsRead) {
    FindText.Bind(1, text);
    if (FindText.Step()) id = FindText.Int(0);
    FindText.Reset();
  }
  if (id == 0) {
    InsertText.Bind(1, text).Run();
    id = Database.LastInsertRowId();
  }
  Texts.emplace(text, id);
  return id;
}

char* RunLog::PutJsonText(char* out, std::string_view text) {
  *out++ = '"';
  if (CopyPlainInJson(out, text)) {
    out += text.size();
  } else if (text.find('\0') != std::string_view::npos) {
    // A JSON string can't bring a NUL back (SQLite's JSON ends the text there): such a
    // text goes by its id.
    return PutNumber(out - 1, TextId(text));
  } else {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        *out++ = '\\';
        *out++ = c;
      } else if (byte < 0x20) {
        constexpr char kHex[] = "0123456789abcdef";
        out = PutText(out, "\\u00");
        *out++ = kHex[byte >> 4];
        *out++ = kHex[byte & 15];
      } else {
        *out++ = c;
      }
    }
  }
  *out++ = '"';
  return out;
}

char* RunLog::EntryRoom(std::string_view name, std::string_view address) {
  // Every byte escaped at worst (\u00XX), five numbers, the brackets and commas.
  char* out = Json.Room(6 * (name.size() + address.size()) + 5 * kNumberSize + 16);
  if (Json.Length() > 1) *out++ = ',';
  return out;
}

int64_t RunLog::AreaId(std::string_view name, uint16_t board) {
  FindArea.Bind(1, name);
  int64_t id = 0;
  if (FindArea.Step()) {
    id = FindArea.Int(0);
    const bool moved = FindArea.Int(1) != board;
    FindArea.Reset();
    if (moved) SetBoard.Bind(1, id).Bind(2, int64_t{board}).Run();
    return id;
  }
  FindArea.Reset();
  InsertArea.Bind(1, name).Bind(2, int64_t{board}).Run();
  return Database.LastInsertRowId();
}

void RunLog::WriteSnapshot(int64_t period, int kind,
                           std::span<const shared::PosterRecord> posters) {
  InsertSnapshot.Bind(1, period).Bind(2, int64_t{kind}).Bind(3, Run).Run();
  const int64_t snapshot = Database.LastInsertRowId();
  const std::span<const shared::PosterRecord> records =
      posters.first(std::min<size_t>(posters.size(), kRecordsPerSnapshot));
  if (kind == kOpening) {
    // The records of a period's start, in one row.
    Json.Clear();
    Append(Json, "[");
    for (const shared::PosterRecord& record : records) {
      char* out = EntryRoom(record.Name.View(), record.Address.View());
      *out++ = '[';
      out = PutJsonText(out, record.Name.View());
      *out++ = ',';
      out = PutJsonText(out, record.Address.View());
      *out++ = ',';
      out = PutNumber(out, record.Posts);
      *out++ = ',';
      out = PutNumber(out, record.TextBlocks);
      *out++ = ']';
      Json.End(out);
    }
    Append(Json, "]");
    InsertOpening.Bind(1, snapshot).BindTaken(2, Json).Run();
    InsertOpening.ClearBindings();
    return;
  }
  // A closed period's records carry the replies its runs credited to their authors, on
  // the first record of each name.
  std::unordered_map<std::string, int64_t> replies;
  PeriodReplies.Bind(1, period).Bind(2, Run);
  while (PeriodReplies.Step()) replies[std::string(PeriodReplies.Text(0))] = PeriodReplies.Int(1);
  PeriodReplies.Reset();
  const int64_t first = snapshot * kRecordsPerSnapshot;
  // Each record's position by its posts, ties by name, then address (their bytes, as
  // SQLite orders text), then record; and its place, as RANK() gives it: equal posts
  // share one.
  std::vector<size_t> byPosts(records.size());
  std::iota(byPosts.begin(), byPosts.end(), size_t{0});
  std::sort(byPosts.begin(), byPosts.end(), [&](size_t a, size_t b) {
    if (records[a].Posts != records[b].Posts) return records[a].Posts > records[b].Posts;
    if (records[a].Name.View() != records[b].Name.View())
      return records[a].Name.View() < records[b].Name.View();
    if (records[a].Address.View() != records[b].Address.View())
      return records[a].Address.View() < records[b].Address.View();
    return a < b;
  });
  std::vector<int64_t> places(records.size()), positions(records.size());
  for (size_t position = 0; position < byPosts.size(); ++position) {
    const bool tied =
        position > 0 && records[byPosts[position]].Posts == records[byPosts[position - 1]].Posts;
    places[byPosts[position]] =
        tied ? places[byPosts[position - 1]] : static_cast<int64_t>(position) + 1;
    positions[byPosts[position]] = static_cast<int64_t>(position) + 1;
  }
  for (size_t k = 0; k < records.size(); ++k) {
    const shared::PosterRecord& record = records[k];
    const int64_t name = TextId(record.Name.View());
    std::optional<int64_t> creditedReplies;
    if (auto credited = replies.find(std::string(record.Name.View())); credited != replies.end()) {
      creditedReplies = credited->second;
      replies.erase(credited);
    }
    Tallies.Add({first + static_cast<int64_t>(k), name, TextId(record.Address.View()),
                 int64_t{record.Posts}, int64_t{record.TextBlocks}, creditedReplies,
                 positions[k] - places[k], positions[k]});
    // The area's posters with the first closed period that held them.
    FirstSeen.Add({Area, name, period});
  }
  Tallies.Flush();
  FirstSeen.Flush();
}

void RunLog::EnterArea(std::string_view name, uint16_t board, int32_t periodStart,
                       std::span<const shared::PosterRecord> loaded) {
  if (!Database.IsOpen()) return;  // a run without its history (a test of one step)
  const int64_t area = AreaId(name, board);
  Area = area;
  FindPeriod.Bind(1, area);
  int64_t current = 0;
  int64_t currentStart = 0;
  if (FindPeriod.Step()) {
    current = FindPeriod.Int(0);
    currentStart = FindPeriod.Int(1);
  }
  FindPeriod.Reset();
  if (current != 0 && currentStart == periodStart) {
    Period = current;
    return;
  }
  // A period the history has not seen: its tally file's records are where it stands. A
  // current period that started on another day ended when this one began.
  if (current != 0) EndPeriod.Bind(1, current).Bind(2, int64_t{periodStart}).Bind(3, Run).Run();
  InsertPeriod.Bind(1, area).Bind(2, int64_t{periodStart}).Bind(3, Run).Run();
  Period = Database.LastInsertRowId();
  if (!loaded.empty()) WriteSnapshot(Period, kOpening, loaded);
}

void RunLog::NoteMessage(uint16_t record, uint16_t blocks, bool reply, shared::MessageStamp stamp) {
  if (!Database.IsOpen()) return;
  Credit& credit = ByRecord[record];
  ++credit.Messages;
  credit.Blocks += blocks;
  credit.Replies += reply ? 1 : 0;
  ++HourCounts[int64_t{stamp.Day} * 32 + stamp.Hour + 1];
}

void RunLog::RetireRecord(uint16_t record, std::string_view name, std::string_view address) {
  if (!Database.IsOpen()) return;
  Credit& credit = ByRecord[record];
  if (credit.Messages == 0) return;
  RetiredCredits.push_back({static_cast<uint32_t>(RetiredTexts.size()),
                            static_cast<uint8_t>(name.size()), static_cast<uint8_t>(address.size()),
                            credit});
  RetiredTexts += name;
  RetiredTexts += address;
  credit = Credit{};
}

std::string_view RunLog::PendingName(uint32_t source,
                                     std::span<const shared::PosterRecord> posters) const {
  if (source < RetiredCredits.size()) {
    const Retired& retired = RetiredCredits[source];
    return std::string_view(RetiredTexts).substr(retired.At, retired.NameSize);
  }
  return posters[source - RetiredCredits.size()].Name.View();
}

std::string_view RunLog::PendingAddress(uint32_t source,
                                        std::span<const shared::PosterRecord> posters) const {
  if (source < RetiredCredits.size()) {
    const Retired& retired = RetiredCredits[source];
    return std::string_view(RetiredTexts)
        .substr(retired.At + retired.NameSize, retired.AddressSize);
  }
  return posters[source - RetiredCredits.size()].Address.View();
}

RunLog::Credit& RunLog::PendingCounts(uint32_t source) {
  return source < RetiredCredits.size() ? RetiredCredits[source].Counts
                                        : ByRecord[source - RetiredCredits.size() + 1];
}

void RunLog::LeaveArea(std::span<const shared::PosterRecord> posters) {
  if (!Database.IsOpen()) return;
  Pending.clear();
  const std::hash<std::string_view> hash;
  const auto retiredCount = static_cast<uint32_t>(RetiredCredits.size());
  for (uint32_t source = 0; source < retiredCount; ++source)
    Pending.push_back({hash(PendingName(source, posters)), source, source});
  const size_t records = std::min(ByRecord.size() - 1, posters.size());
  for (uint32_t record = 1; record <= records; ++record) {
    if (ByRecord[record].Messages == 0) continue;
    const uint32_t source = retiredCount + record - 1;
    Pending.push_back({hash(posters[record - 1].Name.View()), source, source});
  }
  // One author a name: the credits of one name added up under the address of the last
  // noted (a retired record's credit comes before that of the record that has its name
  // now, whose address is the one kept). Sorted by the hash of the name, then as noted,
  // so that each name's credits stand together.
  std::sort(Pending.begin(), Pending.end(), [](const PendingCredit& a, const PendingCredit& b) {
    return a.Hash != b.Hash ? a.Hash < b.Hash : a.Source < b.Source;
  });
  // Added up first, so that the packed value is sized before it is written: its length
  // exactly where no text needs escaping.
  size_t length = 2;
  for (size_t k = 0; k < Pending.size();) {
    size_t end = k + 1;
    while (end < Pending.size() && Pending[end].Hash == Pending[k].Hash) ++end;
    for (size_t first = k; first < end; ++first) {
      if (Pending[first].AddressOf == kMerged) continue;
      const std::string_view name = PendingName(Pending[first].Source, posters);
      Credit& sum = PendingCounts(Pending[first].Source);
      for (size_t later = first + 1; later < end; ++later) {
        if (Pending[later].AddressOf == kMerged ||
            PendingName(Pending[later].Source, posters) != name)
          continue;
        const Credit& counts = PendingCounts(Pending[later].Source);
        sum.Messages += counts.Messages;
        sum.Blocks += counts.Blocks;
        sum.Replies += counts.Replies;
        Pending[first].AddressOf = Pending[later].Source;
        Pending[later].AddressOf = kMerged;
      }
      length += name.size() + PendingAddress(Pending[first].AddressOf, posters).size() +
                NumberSize(sum.Messages) + NumberSize(sum.Blocks) + NumberSize(sum.Replies) + 11;
    }
    k = end;
  }
  Json.Clear();
  // With room for the largest entry at the end, Room never has to grow it then.
  Json.Reserve(length +
               6 * (decltype(shared::PosterRecord::Name)::kSize +
                    decltype(shared::PosterRecord::Address)::kSize) +
               5 * kNumberSize + 16);
  Append(Json, "[");
  for (const PendingCredit& credit : Pending) {
    if (credit.AddressOf == kMerged) continue;
    const std::string_view name = PendingName(credit.Source, posters);
    const std::string_view address = PendingAddress(credit.AddressOf, posters);
    const Credit& sum = PendingCounts(credit.Source);
    char* out = EntryRoom(name, address);
    *out++ = '[';
    out = PutJsonText(out, name);
    *out++ = ',';
    out = PutJsonText(out, address);
    for (const int64_t count : {sum.Messages, sum.Blocks, sum.Replies}) {
      *out++ = ',';
      out = PutNumber(out, count);
    }
    *out++ = ']';
    Json.End(out);
  }
  Append(Json, "]");
  for (size_t record = 1; record <= records; ++record) ByRecord[record] = Credit{};
  const bool credited = !Pending.empty();
  // What the value was made of goes before SQLite takes it in.
  std::vector<PendingCredit>().swap(Pending);
  std::vector<Retired>().swap(RetiredCredits);
  std::string().swap(RetiredTexts);
  if (credited || !HourCounts.empty()) {
    InsertAreaRun.Bind(1, Run).Bind(2, Period);
    if (!credited) {
      InsertAreaRun.BindNull(3);
    } else {
      InsertAreaRun.BindTaken(3, Json);
    }
    std::vector<std::pair<int64_t, int64_t>> hours(HourCounts.begin(), HourCounts.end());
    std::sort(hours.begin(), hours.end());
    Json.Clear();
    Append(Json, "[");
    for (const auto& [key, messages] : hours) {
      const int64_t day = key >> 5;
      const int64_t hour = (key & 31) - 1;
      char* out = EntryRoom({}, {});
      *out++ = '[';
      out = PutNumberOrNull(out, day == shared::kUnknownDay ? std::nullopt : std::optional(day));
      *out++ = ',';
      out = PutNumberOrNull(out, hour < 0 ? std::nullopt : std::optional(hour));
      *out++ = ',';
      out = PutNumber(out, messages);
      *out++ = ']';
      Json.End(out);
    }
    Append(Json, "]");
    if (hours.empty()) {
      InsertAreaRun.BindNull(4);
    } else {
      InsertAreaRun.BindTaken(4, Json);
    }
    InsertAreaRun.Run();
    InsertAreaRun.ClearBindings();
  }
  HourCounts.clear();
  // The period's figures as its tally records stand after this run, where they are not
  // what its last run left (the periods view takes the latest).
  int64_t messages = 0;
  for (const shared::PosterRecord& record : posters) messages += record.Posts;
  const auto posterCount = static_cast<int64_t>(posters.size());
  LastFigures.Bind(1, Period).Bind(2, Run);
  const bool unchanged =
      LastFigures.Step() && LastFigures.Int(0) == messages && LastFigures.Int(1) == posterCount;
  LastFigures.Reset();
  if (unchanged) return;
  InsertFigures.Bind(1, Run).Bind(2, Period).Bind(3, messages).Bind(4, posterCount).Run();
}

void RunLog::ClosePeriod(std::span<const shared::PosterRecord> posters, int32_t endDay) {
  if (!Database.IsOpen()) return;
  WriteSnapshot(Period, kClosing, posters);
  EndPeriod.Bind(1, Period).Bind(2, int64_t{endDay}).Bind(3, Run).Run();
}

void RunLog::Finish(uint16_t pointerAfter, int64_t messages) {
  if (!Database.IsOpen()) return;
  FinishRun.Bind(1, Run).Bind(2, int64_t{pointerAfter}).Bind(3, messages);
  if (!NewHistory) {
    FinishRun.BindBlob(4, {});
    FinishRun.Run();
    return;
  }
  FinishRun.BindNull(4);
  FinishRun.Run();
  Database.Execute("COMMIT");
  Committed = true;
  Database.Close();
  dos::CloseDeferredWrittenElsewhere(NewFile);
}

void RunLog::BeforeRecord(const dos::IntentRecord& record) {
  if (NewHistory || !Database.IsOpen() || Committed) return;
  const std::vector<uint8_t> proof = dos::EncodeIntentRecord(ProofOf(record));
  dos::Statement setProof = Database.Prepare("UPDATE run SET proof = ?2 WHERE id = ?1");
  setProof.Bind(1, Run).BindBlob(2, proof).Run();
  Database.Execute("COMMIT");
  Committed = true;
}

void RunLog::AfterCommit() {
  if (NewHistory || !Database.IsOpen() || !Committed) return;
  // The files are in place. Should this fail, the next start finds them so and clears it.
  dos::Statement settle = Database.Prepare("UPDATE run SET proof = NULL WHERE id = ?1");
  settle.Bind(1, Run).TryRun();
  Database.Close();
}

}  // namespace history
