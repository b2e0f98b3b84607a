// The board's history in korvan.db over whole runs of KORVANEX: what each run, period,
// poster and hour comes to in the views, the closed period against the tally files it
// emptied, the settling of a run that was never seen in place, and the files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "history/run_log.h"
#include "platform/commit/content_crc.h"
#include "platform/commit/intent_record.h"
#include "platform/database/database.h"
#include "shared/calendar.h"
#include "shared/tally_file.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/real_boards.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kReportStart = 740394;    // Tue, Dec 1, 2026
constexpr int32_t kOldTallyStart = 740300;  // Sun, Aug 29, 2026

fixture::Message Post(std::string from, uint8_t board, std::string subject, std::string date,
                      std::string time) {
  fixture::Message message;
  message.From = std::move(from);
  message.Board = board;
  message.Subject = std::move(subject);
  message.Date = std::move(date);
  message.Time = std::move(time);
  return message;
}

// Two areas with messages, one without; General's tally file is from before the history.
fixture::Board FirstMessages() {
  fixture::Board board;
  fixture::Message longer = Post("ANN", 1, "RE^2: again", "13-01-26", "25:00");
  longer.Body = std::string(400, 'a') + "\r";  // two blocks; a month 13 and an hour 25
  board.Messages = {Post("Ann", 1, "Re: hi", "12-01-26", "08:15"),
                    Post("Bob", 1, "Hello", "12-01-26", "09:30"), longer,
                    Post("Cid", 2, "re:x", "12-02-26", "23:59")};
  return board;
}

fs::path HistoryBoard(std::string_view name) {
  const fs::path folder = suite_test::MakeScratchFolder(name);
  fixture::WriteTestFolder(folder, fixture::TestConfig("Test Board", "2:280/100", kReportStart),
                           FirstMessages(), {{1, "General"}, {2, "Tech"}, {3, "Quiet"}});
  fixture::WriteTallyFile(folder / "data" / "GENERAL.DAT", kOldTallyStart,
                          {{"Zed", "3:3/3", 5, 9}});
  return folder;
}

// The rows of `query` on the folder's korvan.db, one text a row, columns joined by "|".
std::vector<std::string> Rows(const fs::path& folder, const std::string& query) {
  dos::Database database = dos::Database::Open((folder / "korvan.db").string(), "korvan.db",
                                               dos::Database::Access::ReadOnly, false);
  dos::Statement statement = database.Prepare(query);
  std::vector<std::string> rows;
  while (statement.Step()) {
    std::string row;
    for (int column = 0; column < statement.ColumnCount(); ++column) {
      if (column > 0) row += '|';
      row += statement.IsNull(column) ? std::string("NULL") : std::string(statement.Text(column));
    }
    rows.push_back(row);
  }
  return rows;
}

void RunKorvanex(const fs::path& folder, const std::vector<std::string>& switches) {
  const fixture::ProgramResult result = fixture::RunProgram("korvanex", switches, folder);
  ASSERT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
  ASSERT_EQ(result.Errors, "");
}

std::string IsoDate(int32_t day) {
  const shared::CalendarDate date = shared::DayNumberToDate(day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

// The tally file's records as poster_periods rows of its area and period.
std::vector<std::string> TallyRows(const fs::path& file, const std::string& area) {
  const std::vector<uint8_t> bytes = suite_test::ReadBytes(file);
  std::vector<std::string> rows;
  if (bytes.size() < shared::kPeriodStartSize) return rows;
  const std::string start = IsoDate(shared::DecodePeriodStart(bytes));
  for (const shared::PosterRecord& record : shared::DecodeTallyRecords(
           std::span(bytes).subspan(shared::kPeriodStartSize), shared::kPosterCapacity))
    rows.push_back(area + "|" + start + "|" + record.Name.Text() + "|" + record.Address.Text() +
                   "|" + std::to_string(record.Posts) + "|" + std::to_string(record.TextBlocks));
  return rows;
}

TEST(KorvanexHistoryTest, RunsPeriodsPostersAndHoursThroughANewPeriod) {
  const fs::path folder = HistoryBoard("kvx-history");
  const std::string today = IsoDate(shared::TodayDayNumber());
  RunKorvanex(folder, {"/r"});
  EXPECT_EQ(Rows(folder, "SELECT run, switches, pointer_before, pointer_after, messages FROM runs"),
            (std::vector<std::string>{"1|/r|0|4|4"}));
  // ANN and Ann are one author; "RE^2:" and "re:" are replies, "Hello" is not.
  EXPECT_EQ(
      Rows(folder, "SELECT * FROM poster_runs"),
      (std::vector<std::string>{"1|General|Ann|2|3|2", "1|General|Bob|1|1|0", "1|Tech|Cid|1|1|1"}));
  // The header's own date and hour; a month 13 and an hour 25 are unknown.
  EXPECT_EQ(Rows(folder, "SELECT * FROM area_hours"),
            (std::vector<std::string>{"General|NULL|NULL|1", "General|2026-12-01|8|1",
                                      "General|2026-12-01|9|1", "Tech|2026-12-02|23|1"}));
  // General's period began before the history: its old tally is where it started.
  EXPECT_EQ(Rows(folder, "SELECT * FROM periods"),
            (std::vector<std::string>{"General|1|" + IsoDate(kOldTallyStart) + "|NULL|8|3",
                                      "Quiet|3|" + today + "|NULL|0|0",
                                      "Tech|2|" + today + "|NULL|1|1"}));
  EXPECT_EQ(Rows(folder,
                 "SELECT name, messages, blocks, replies FROM poster_periods"
                 " WHERE area = 'General' ORDER BY name"),
            (std::vector<std::string>{"Ann|2|3|2", "Bob|1|1|0", "Zed|5|9|NULL"}));

  // New messages, then a run that counts them.
  fixture::Board more = FirstMessages();
  more.Messages.push_back(Post("Dee", 2, "Re: Cid", "12-03-26", "00:05"));
  more.Messages.push_back(Post("Bob", 1, "Hello again", "12-03-26", "10:00"));
  fixture::WriteMessageBase(folder / "msgbase", more);
  RunKorvanex(folder, {"/r"});
  EXPECT_EQ(Rows(folder, "SELECT run, pointer_before, pointer_after, messages FROM runs"),
            (std::vector<std::string>{"1|0|4|4", "2|4|6|2"}));
  EXPECT_EQ(Rows(folder, "SELECT * FROM poster_runs WHERE run = 2"),
            (std::vector<std::string>{"2|General|Bob|1|1|0", "2|Tech|Dee|1|1|1"}));

  // The closed period holds exactly the records the run's tally files held before /n
  // emptied them: those the same run without /n writes, in their order (the report's
  // sort, ties and all), decoded.
  const fs::path without = suite_test::MakeScratchFolder("kvx-history-without-n");
  fs::copy(folder, without, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  RunKorvanex(without, {"/r"});
  std::vector<std::string> tallies;
  for (const auto& [file, area] : {std::pair{"GENERAL.DAT", "General"},
                                   std::pair{"Quiet.DAT", "Quiet"}, std::pair{"Tech.DAT", "Tech"}})
    for (const std::string& row : TallyRows(without / "data" / file, area)) tallies.push_back(row);
  ASSERT_EQ(tallies.size(), 5u);
  RunKorvanex(folder, {"/r", "/n"});
  EXPECT_EQ(Rows(folder,
                 "SELECT area, period_start, name, address, messages, blocks"
                 " FROM poster_periods p WHERE period_start IN (SELECT period_start"
                 " FROM periods WHERE area = p.area AND period_end IS NOT NULL)"
                 " ORDER BY area, period_start, record"),
            tallies);
  EXPECT_EQ(Rows(folder, "SELECT area, period_end, messages FROM periods"),
            (std::vector<std::string>{"General|" + today + "|9", "Quiet|" + today + "|0",
                                      "Tech|" + today + "|2"}));

  // The next run begins every area's next period.
  RunKorvanex(folder, {"/r"});
  EXPECT_EQ(Rows(folder,
                 "SELECT area, period_start, period_end, messages FROM periods"
                 " WHERE period_end IS NULL"),
            (std::vector<std::string>{"General|" + today + "|NULL|0", "Quiet|" + today + "|NULL|0",
                                      "Tech|" + today + "|NULL|0"}));
  EXPECT_EQ(Rows(folder, "SELECT run, switches FROM runs"),
            (std::vector<std::string>{"1|/r", "2|/r", "3|/r /n", "4|/r"}));
}

// Every row's position against the order korvan.db(5) gives it, asked of the rows
// themselves: per area and period by messages, most first, ties by name, then address,
// then record, numbered from 1 with none left out or shared; and the first ten positions
// are at most ten rows a period.
void ExpectPositionsInTheirOrder(const fs::path& folder) {
  EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM poster_periods WHERE position IS NULL"),
            (std::vector<std::string>{"0"}));
  EXPECT_EQ(Rows(folder,
                 "SELECT area, period_start, period_end, name, address, record, position"
                 " FROM poster_periods ORDER BY 1, 2, 3, 7"),
            Rows(folder,
                 "SELECT area, period_start, period_end, name, address, record, ROW_NUMBER()"
                 " OVER (PARTITION BY area, period_start, period_end ORDER BY messages DESC,"
                 " name, address, record) FROM poster_periods ORDER BY 1, 2, 3, 7"));
  EXPECT_EQ(Rows(folder,
                 "SELECT area, period_start, period_end, COUNT(*) FROM poster_periods"
                 " WHERE position <= 10 GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"),
            Rows(folder,
                 "SELECT area, period_start, period_end, MIN(COUNT(*), 10) FROM poster_periods"
                 " GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"));
}

// korvan.db(5)'s new posters and top places over two closed periods and the current one,
// each against the same question asked of the records themselves: the first closed
// period kept per author and the places kept per record must give what the records say.
TEST(KorvanexHistoryTest, TheExampleQueriesAnswerWhatTheRecordsSay) {
  const fs::path folder = HistoryBoard("kvx-history-examples");
  // Tech's period also began before the history, so that no two of its periods share a
  // start and an end; its ties are kept in the closed records' places.
  fixture::WriteTallyFile(folder / "data" / "Tech.DAT", kOldTallyStart + 1,
                          {{"Hal", "", 3, 4}, {"Ivy", "", 1, 1}, {"Cid", "", 3, 3}});
  // Quiet's posters tie on 2 but one: their places are all 2, their positions go by
  // the bytes of the name (capitals first), then the address.
  fixture::WriteTallyFile(folder / "data" / "Quiet.DAT", kOldTallyStart + 2,
                          {{"Uma", "", 3, 3},
                           {"Kim", "2:1/1", 2, 2},
                           {"amy", "", 2, 2},
                           {"Bea", "", 2, 2},
                           {"Kim", "1:1/1", 2, 2},
                           {"Dan", "", 2, 2},
                           {"Lou", "", 2, 2},
                           {"Fay", "", 2, 2},
                           {"Gil", "", 2, 2},
                           {"Hap", "", 2, 2},
                           {"Ike", "", 2, 2},
                           {"Jon", "", 2, 2},
                           {"Abe", "", 1, 1}});
  fixture::Board board = FirstMessages();
  RunKorvanex(folder, {"/r", "/n"});
  board.Messages.push_back(Post("Eve", 1, "Hi", "12-03-26", "10:00"));
  board.Messages.push_back(Post("Bob", 1, "Again", "12-03-26", "10:05"));
  board.Messages.push_back(Post("Dee", 2, "Re: Cid", "12-03-26", "11:00"));
  fixture::WriteMessageBase(folder / "msgbase", board);
  RunKorvanex(folder, {"/r", "/n"});
  for (const char* from : {"Fay", "Ann", "Eve"})
    board.Messages.push_back(Post(from, 1, "x", "12-04-26", "09:00"));
  board.Messages.push_back(Post("Gus", 2, "y", "12-04-26", "09:00"));
  board.Messages.push_back(Post("Fay", 1, "z", "12-04-26", "09:10"));
  fixture::WriteMessageBase(folder / "msgbase", board);
  RunKorvanex(folder, {"/r"});

  const std::vector<std::string> newPosters =
      Rows(folder,
           "SELECT area, name FROM poster_periods WHERE period_end IS NULL AND first_closed IS NULL"
           " ORDER BY area, name");
  EXPECT_EQ(newPosters, (std::vector<std::string>{"General|Fay", "Tech|Gus"}));
  EXPECT_EQ(newPosters, Rows(folder,
                             "SELECT area, name FROM poster_periods WHERE period_end IS NULL"
                             " EXCEPT SELECT area, name FROM poster_periods"
                             " WHERE record IS NOT NULL ORDER BY area, name"));
  // Every row's first closed period, against the earliest closed period whose records
  // name the author.
  EXPECT_EQ(Rows(folder, "SELECT area, name, first_closed FROM poster_periods ORDER BY 1, 2, 3"),
            Rows(folder,
                 "SELECT p.area, p.name, (SELECT MIN(c.period_start) FROM poster_periods c"
                 " WHERE c.area = p.area AND c.name = p.name AND c.record IS NOT NULL)"
                 " FROM poster_periods p ORDER BY 1, 2, 3"));

  struct TopCase {
    const char* Example;  // the top places as korvan.db(5) asks for them
    const char* Ranked;   // the same, ranked over the records
  };
  const TopCase cases[] = {
      {"SELECT area, period_start, name, messages, place FROM poster_periods"
       " WHERE place <= 10 ORDER BY area, period_start, period_end, place, name",
       "SELECT area, period_start, name, messages, place FROM (SELECT *, RANK() OVER ("
       " PARTITION BY area, period_start, period_end ORDER BY messages DESC) AS ranked"
       " FROM poster_periods) WHERE ranked <= 10 AND place = ranked"
       " ORDER BY area, period_start, period_end, place, name"},
      {"SELECT area, period_start, name, messages, place FROM poster_periods"
       " WHERE place <= 2 ORDER BY area, period_start, period_end, place, name",
       "SELECT area, period_start, name, messages, place FROM (SELECT *, RANK() OVER ("
       " PARTITION BY area, period_start, period_end ORDER BY messages DESC) AS ranked"
       " FROM poster_periods) WHERE ranked <= 2 AND place = ranked"
       " ORDER BY area, period_start, period_end, place, name"},
  };
  for (const TopCase& c : cases) {
    const std::vector<std::string> top = Rows(folder, c.Example);
    EXPECT_FALSE(top.empty()) << c.Example;
    EXPECT_EQ(top, Rows(folder, c.Ranked)) << c.Example;
  }
  ExpectPositionsInTheirOrder(folder);
  // The top 10 as korvan.db(5) asks for it: ten rows of Quiet's closed period, where its
  // places would give twelve.
  EXPECT_EQ(Rows(folder,
                 "SELECT name, address, messages, place, position FROM poster_periods"
                 " WHERE area = 'Quiet' AND position <= 10 ORDER BY position"),
            (std::vector<std::string>{"Uma||3|1|1", "Bea||2|2|2", "Dan||2|2|3", "Fay||2|2|4",
                                      "Gil||2|2|5", "Hap||2|2|6", "Ike||2|2|7", "Jon||2|2|8",
                                      "Kim|1:1/1|2|2|9", "Kim|2:1/1|2|2|10"}));
  EXPECT_EQ(
      Rows(folder, "SELECT COUNT(*) FROM poster_periods WHERE area = 'Quiet' AND place <= 10"),
      (std::vector<std::string>{"12"}));
  // Tech's first period: Hal and Cid tie on 3 (Cid's message came after the file was
  // written, so 4), Ivy 1.
  EXPECT_EQ(Rows(folder,
                 "SELECT name, messages, place FROM poster_periods WHERE area = 'Tech'"
                 " AND record IS NOT NULL AND period_start = '" +
                     IsoDate(kOldTallyStart + 1) + "' ORDER BY place, name"),
            (std::vector<std::string>{"Cid|4|1", "Hal|3|2", "Ivy|1|3"}));
}

// A history of schema 1, written by KORVANEX 1.40 before the records kept their
// positions (tests/fixtures/history-schema-1: the demo board's files after its runs),
// is brought up to date by the next run: every view answers for the runs before it as
// it did, each record has its position, and the run is kept as any other.
// A fresh demo board with the files of tests/fixtures/`kept` laid over it.
fs::path DemoBoardWithFixture(std::string_view kept) {
  const fs::path folder = suite_test::MakeScratchFolder("kvx-" + std::string(kept));
  fixture::WriteDemoBoard(folder);
  const fs::path from = fixture::RealBoardsFolder().parent_path() / kept;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path copy = folder / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(copy);
    } else {
      fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
      fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    }
  }
  return folder;
}

TEST(KorvanexHistoryTest, AHistoryOfSchemaOneIsBroughtUpToDateByTheNextRun) {
  const fs::path folder = DemoBoardWithFixture("history-schema-1");
  ASSERT_EQ(Rows(folder, "PRAGMA user_version"), (std::vector<std::string>{"1"}));
  constexpr const char* kClosed =
      "SELECT area, period_start, period_end, name, address, messages, blocks, replies, record,"
      " place, first_closed FROM poster_periods WHERE period_end IS NOT NULL"
      " ORDER BY 1, 2, 3, record";
  const std::vector<std::string> closed = Rows(folder, kClosed);
  const std::vector<std::string> periods =
      Rows(folder, "SELECT * FROM periods WHERE period_end IS NOT NULL");
  const std::vector<std::string> runs =
      Rows(folder, "SELECT run, switches, pointer_before, pointer_after, messages FROM runs");
  ASSERT_EQ(runs.size(), 3u);
  const std::vector<std::string> credited = Rows(folder, "SELECT * FROM poster_runs");
  ASSERT_GT(credited.size(), 50u);
  ASSERT_GT(closed.size(), 100u);
  // Until KORVANEX runs, korvastat reads the old schema's views as they are.
  const fixture::ProgramResult exported = fixture::RunProgram("korvastat", {"--json"}, folder);
  EXPECT_EQ(exported.ExitCode, 0) << exported.Errors;
  EXPECT_NE(exported.Output.find("\"closedPeriods\":[{"), std::string::npos);

  RunKorvanex(folder, {"/r"});
  EXPECT_EQ(Rows(folder, "PRAGMA user_version"), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Rows(folder, "PRAGMA quick_check"), (std::vector<std::string>{"ok"}));
  EXPECT_EQ(Rows(folder, kClosed), closed);
  EXPECT_EQ(Rows(folder, "SELECT * FROM periods WHERE period_end IS NOT NULL"), periods);
  EXPECT_EQ(Rows(folder, "SELECT * FROM poster_runs WHERE run < 4"), credited);
  // The run after the migration credited the last quarter's 90 messages.
  EXPECT_EQ(Rows(folder, "SELECT SUM(messages) FROM poster_runs WHERE run = 4"),
            (std::vector<std::string>{"90"}));
  std::vector<std::string> after = runs;
  after.push_back("4|/r|270|360|90");
  EXPECT_EQ(Rows(folder, "SELECT run, switches, pointer_before, pointer_after, messages FROM runs"),
            after);
  ExpectPositionsInTheirOrder(folder);
  // The closed periods' ties are many: their places give more than ten rows a period.
  EXPECT_GT(Rows(folder, "SELECT 1 FROM poster_periods WHERE place <= 10").size(),
            Rows(folder, "SELECT 1 FROM poster_periods WHERE position <= 10").size());
}

// A history of schema 2 (tests/fixtures/history-schema-2: the demo board after runs on
// five days, one period closed and one current in every area, an opening found twice, and
// a last run never seen in place) is brought to the packed rows by the next run: its
// unproven run goes, and every view answers, column for column, as it did; the run after
// that is kept as any other.
TEST(KorvanexHistoryTest, AHistoryOfSchemaTwoKeepsEveryViewRowThroughItsMigration) {
  const fs::path folder = DemoBoardWithFixture("history-schema-2");
  ASSERT_EQ(Rows(folder, "PRAGMA user_version"), (std::vector<std::string>{"2"}));
  ASSERT_EQ(Rows(folder, "SELECT COUNT(*) FROM run WHERE proof IS NOT NULL"),
            (std::vector<std::string>{"1"}));
  constexpr const char* kViews[] = {"settled_run",    "runs",        "period_state", "periods",
                                    "poster_periods", "poster_runs", "area_hours"};
  const auto viewRows = [&] {
    std::vector<std::vector<std::string>> all;
    for (const char* view : kViews)
      all.push_back(Rows(folder, std::string("SELECT * FROM ") + view));
    return all;
  };
  const std::vector<std::vector<std::string>> before = viewRows();
  ASSERT_GT(before[4].size(), 100u);
  ASSERT_GT(before[5].size(), 100u);
  // The current periods hold credits and, in one area, an opening's records.
  ASSERT_GT(Rows(folder, "SELECT 1 FROM poster_periods WHERE record IS NULL").size(), 50u);
  ASSERT_EQ(Rows(folder,
                 "SELECT COUNT(*) FROM period_state WHERE opening IS NOT NULL AND"
                 " closing IS NULL"),
            (std::vector<std::string>{"1"}));

  // A run that finds nothing new (the base as far as korvan.num points) adds only itself.
  const fs::path header = folder / "msgbase" / "MSGHDR.BBS";
  const std::vector<uint8_t> wholeBase = suite_test::ReadBytes(header);
  fs::resize_file(header, 270 * 187);
  RunKorvanex(folder, {"/r"});
  EXPECT_EQ(Rows(folder, "PRAGMA user_version"), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Rows(folder, "PRAGMA quick_check"), (std::vector<std::string>{"ok"}));
  EXPECT_EQ(Rows(folder, "SELECT name FROM sqlite_schema WHERE name IN ('credit', 'hour_count')"),
            (std::vector<std::string>{}));
  std::vector<std::vector<std::string>> after = viewRows();
  ASSERT_EQ(after[0].back(), "5");  // the unproven run 5 went; this run took its number
  ASSERT_EQ(after[1].back().substr(0, 5), "5|202");
  after[0].pop_back();
  after[1].pop_back();
  for (size_t view = 0; view < std::size(kViews); ++view)
    EXPECT_EQ(after[view], before[view]) << kViews[view];

  // The rest of the base, counted like any run.
  fixture::WriteBytes(header, wholeBase);
  RunKorvanex(folder, {"/r"});
  EXPECT_EQ(Rows(folder, "SELECT pointer_before, pointer_after, messages FROM runs WHERE run = 6"),
            (std::vector<std::string>{"270|360|90"}));
  EXPECT_EQ(Rows(folder, "SELECT SUM(messages) FROM poster_runs WHERE run = 6"),
            (std::vector<std::string>{"90"}));
  EXPECT_EQ(Rows(folder, "SELECT SUM(messages) FROM area_hours"),
            (std::vector<std::string>{Rows(folder, "SELECT SUM(messages) FROM poster_runs")[0]}));
  EXPECT_EQ(Rows(folder, "SELECT * FROM poster_runs WHERE run < 5"), before[5]);
  ExpectPositionsInTheirOrder(folder);
}

// Names and addresses go into the packed rows as JSON strings: every byte from 0x00 to
// 0xFF, in a name and in an address, comes back from every view as the tally file holds
// it (quote, backslash, control bytes, 0x80-0xFF, and NUL, which goes by its id), from
// the opening records, from the credits and from the closed records.
TEST(KorvanexHistoryTest, EveryByteOfANameAndAnAddressComesBackFromEveryView) {
  const fs::path folder = HistoryBoard("kvx-history-bytes");
  std::vector<fixture::TallyPoster> posters;
  fixture::Board board = FirstMessages();
  for (int k = 0; k < 16; ++k) {
    std::string name, address;
    for (int b = 0; b < 16; ++b) {
      name += static_cast<char>(16 * k + b);
      address += static_cast<char>(16 * (15 - k) + b);
    }
    posters.push_back({name, address, static_cast<uint16_t>(20 - k), 3});
    // Half of them post again, under the name as the record holds it.
    if (k % 2 == 0) board.Messages.push_back(Post(name, 1, "Re: bytes", "12-01-26", "10:00"));
  }
  fixture::WriteTallyFile(folder / "data" / "GENERAL.DAT", kOldTallyStart, posters);
  fixture::WriteMessageBase(folder / "msgbase", board);
  const auto hexRows = [](const std::vector<std::string>& rows) {
    std::vector<std::string> hex;
    for (const std::string& row : rows) {
      std::string text;
      for (const char c : row) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        text += kDigits[static_cast<unsigned char>(c) >> 4];
        text += kDigits[static_cast<unsigned char>(c) & 15];
      }
      hex.push_back(text);
    }
    std::sort(hex.begin(), hex.end());
    return hex;
  };
  // The tally file's names and addresses, in hex as SQLite's hex() gives them.
  const auto tallyRecords = [&] {
    std::vector<std::string> rows;
    const std::vector<uint8_t> bytes = suite_test::ReadBytes(folder / "data" / "GENERAL.DAT");
    for (const shared::PosterRecord& record : shared::DecodeTallyRecords(
             std::span(bytes).subspan(shared::kPeriodStartSize), shared::kPosterCapacity))
      rows.push_back(hexRows({std::string(record.Name.View())})[0] + "|" +
                     hexRows({std::string(record.Address.View())})[0]);
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  const auto sortedRows = [&](const std::string& query) {
    std::vector<std::string> rows = Rows(folder, query);
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  RunKorvanex(folder, {"/r"});
  const std::vector<std::string> expected = tallyRecords();
  ASSERT_EQ(expected.size(), 18u);  // the sixteen, Ann and Bob
  constexpr const char* kCurrent =
      "SELECT hex(name) || '|' || hex(address) FROM poster_periods WHERE area = 'General'";
  // The current period: the opening records and the credits, one row an author.
  EXPECT_EQ(sortedRows(kCurrent), expected);
  std::vector<std::string> credited;
  for (size_t k = 0; k < 16; k += 2) credited.push_back(hexRows({posters[k].Name})[0]);
  for (const char* other : {"Ann", "Bob"}) credited.push_back(hexRows({other})[0]);
  std::sort(credited.begin(), credited.end());
  EXPECT_EQ(sortedRows("SELECT hex(name) FROM poster_runs WHERE area = 'General'"), credited);
  // Their messages added to their own records, none to a record of their own.
  EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM poster_periods WHERE area = 'General'"),
            (std::vector<std::string>{"18"}));

  RunKorvanex(folder, {"/r", "/n"});
  EXPECT_EQ(sortedRows(kCurrent + std::string(" AND period_end IS NOT NULL")), expected);
  EXPECT_EQ(
      Rows(folder,
           "SELECT COUNT(*) FROM poster_periods WHERE area = 'General' AND first_closed IS NULL"),
      (std::vector<std::string>{"0"}));
}

// A proof of korvan.num holding `bytes`.
std::vector<uint8_t> ProofOfScanPointer(const std::vector<uint8_t>& bytes) {
  dos::IntentRecord record;
  record.Entries.push_back(
      {".kvx~korvan.num.1.1", "korvan.num", bytes.size(), dos::ExtendContentCrc(0, bytes)});
  return dos::EncodeIntentRecord(record);
}

void SetProof(const fs::path& folder, int64_t run, const std::vector<uint8_t>& proof) {
  dos::Database database = dos::Database::Open((folder / "korvan.db").string(), "korvan.db",
                                               dos::Database::Access::ReadWrite, false);
  database.Prepare("UPDATE run SET proof = ?2 WHERE id = ?1").Bind(1, run).BindBlob(2, proof).Run();
}

TEST(KorvanexHistoryTest, TheNextStartKeepsARunWhoseFilesAreInPlaceAndDropsOneWhoseAreNot) {
  struct Case {
    const char* Name;
    bool InPlace;
  };
  for (const Case c : {Case{"its korvan.num in place", true}, Case{"another korvan.num", false}}) {
    const fs::path folder = HistoryBoard("kvx-history-settle");
    RunKorvanex(folder, {"/r"});
    RunKorvanex(folder, {"/r", "/n"});
    std::vector<uint8_t> pointer = suite_test::ReadBytes(folder / "korvan.num");
    if (!c.InPlace) pointer[0] = static_cast<uint8_t>(pointer[0] + 1);
    SetProof(folder, 2, ProofOfScanPointer(pointer));
    // Unproven, the run counts nowhere yet.
    EXPECT_EQ(Rows(folder, "SELECT run FROM runs"), (std::vector<std::string>{"1"})) << c.Name;
    const fixture::ProgramResult next = fixture::RunProgram("korvacfg", {}, folder, "");
    ASSERT_EQ(next.ExitCode, 0) << next.Output << next.Errors;
    if (c.InPlace) {
      EXPECT_EQ(Rows(folder, "SELECT run FROM runs"), (std::vector<std::string>{"1", "2"}));
      EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM periods WHERE period_end IS NOT NULL"),
                (std::vector<std::string>{"3"}));
    } else {
      // Gone with all it wrote: the periods it closed are current again.
      EXPECT_EQ(Rows(folder, "SELECT run FROM runs"), (std::vector<std::string>{"1"}));
      EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM periods WHERE period_end IS NOT NULL"),
                (std::vector<std::string>{"0"}));
      EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM run"), (std::vector<std::string>{"1"}));
      EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM snapshot WHERE kind = 1"),
                (std::vector<std::string>{"0"}));
    }
  }
}

// A run dropped at the next start takes its packed rows with it: its areas' credits and
// hours, and the opening records of the periods it began.
TEST(KorvanexHistoryTest, ADroppedRunLeavesNoneOfItsPackedRows) {
  const fs::path folder = HistoryBoard("kvx-history-dropped");
  RunKorvanex(folder, {"/r"});
  fixture::Board more = FirstMessages();
  more.Messages.push_back(Post("Dee", 2, "Re: Cid", "12-03-26", "00:05"));
  fixture::WriteMessageBase(folder / "msgbase", more);
  RunKorvanex(folder, {"/r"});
  constexpr const char* kPacked =
      "SELECT (SELECT COUNT(*) FROM area_run WHERE run = 2), (SELECT COUNT(*) FROM opening),"
      " (SELECT COUNT(*) FROM area_run)";
  ASSERT_EQ(Rows(folder, kPacked), (std::vector<std::string>{"1|1|3"}));
  std::vector<uint8_t> pointer = suite_test::ReadBytes(folder / "korvan.num");
  pointer[0] = static_cast<uint8_t>(pointer[0] + 1);
  SetProof(folder, 2, ProofOfScanPointer(pointer));
  ASSERT_EQ(fixture::RunProgram("korvacfg", {}, folder, "").ExitCode, 0);
  EXPECT_EQ(Rows(folder, kPacked), (std::vector<std::string>{"0|1|2"}));
  EXPECT_EQ(Rows(folder, "SELECT DISTINCT run FROM poster_runs"), (std::vector<std::string>{"1"}));
  // The first run, dropped as well: nothing of it is left.
  SetProof(folder, 1, ProofOfScanPointer(pointer));
  ASSERT_EQ(fixture::RunProgram("korvacfg", {}, folder, "").ExitCode, 0);
  EXPECT_EQ(Rows(folder, kPacked), (std::vector<std::string>{"0|0|0"}));
  EXPECT_EQ(Rows(folder, "SELECT (SELECT COUNT(*) FROM snapshot), (SELECT COUNT(*) FROM period)"),
            (std::vector<std::string>{"0|0"}));
}

// An area left twice in one run (the writer's own guard: the area list gives each name
// once) adds the second part to the first: an author's counts added up under the later
// address, the hours added up.
TEST(KorvanexHistoryTest, AnAreaLeftTwiceInOneRunAddsUpItsCreditsAndHours) {
  const fs::path folder = HistoryBoard("kvx-history-twice");
  RunKorvanex(folder, {"/r"});
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  {
    const auto poster = [](std::string_view name, std::string_view address) {
      shared::PosterRecord record;
      record.Name.Assign(name);
      record.Address.Assign(address);
      return record;
    };
    history::RunLog log;
    log.Begin({"/r", 4});
    const std::vector<shared::PosterRecord> first = {poster("Ann", "1:1/1"), poster("Bob", "")};
    log.EnterArea("General", 1, kOldTallyStart, first);
    log.NoteMessage(1, 2, true, {kReportStart, 9});
    log.NoteMessage(2, 1, false, {kReportStart, 9});
    log.LeaveArea(first);
    const std::vector<shared::PosterRecord> second = {poster("Ann", "2:2/2"), poster("Cy\"", "")};
    log.EnterArea("General", 1, kOldTallyStart, second);
    log.NoteMessage(1, 3, false, {kReportStart, 9});
    log.NoteMessage(2, 1, true, {kReportStart, 10});
    log.LeaveArea(second);
    log.Finish(4, 4);
    log.BeforeRecord(dos::IntentRecord{});
  }
  fs::current_path(before);
  EXPECT_EQ(Rows(folder,
                 "SELECT n.value ->> 0, n.value ->> 1, n.value ->> 2, n.value ->> 3, n.value ->> 4"
                 " FROM area_run k, json_each(k.credits) n WHERE k.run = 2 ORDER BY 1"),
            (std::vector<std::string>{"Ann|2:2/2|2|5|1", "Bob||1|1|0", "Cy\"||1|1|1"}));
  EXPECT_EQ(Rows(folder,
                 "SELECT h.value ->> 0, h.value ->> 1, h.value ->> 2"
                 " FROM area_run k, json_each(k.hours) h WHERE k.run = 2 ORDER BY 2"),
            (std::vector<std::string>{std::to_string(kReportStart) + "|9|3",
                                      std::to_string(kReportStart) + "|10|1"}));
}

TEST(KorvanexHistoryTest, AHistoryThatIsNotOursOrNewerOrDamagedStopsTheRunBeforeAnyChange) {
  struct Case {
    const char* Name;
    const char* Change;  // SQL run on the history, or "" to spoil a page of it
    int ExitCode;
    const char* Said;
  };
  const Case cases[] = {
      {"another program's database", "PRAGMA application_id = 7", 12,
       "is not a history of the KORVANEX suite"},
      {"a newer schema", "PRAGMA user_version = 99", 12, "newer version of the suite (schema 99"},
      {"a damaged page", "", 162, "it is damaged"},
  };
  for (const Case& c : cases) {
    const fs::path folder = HistoryBoard("kvx-history-refused");
    RunKorvanex(folder, {"/r"});
    if (*c.Change != '\0') {
      dos::Database database = dos::Database::Open((folder / "korvan.db").string(), "korvan.db",
                                                   dos::Database::Access::ReadWrite, false);
      database.Execute(c.Change);
    } else {
      std::vector<uint8_t> bytes = suite_test::ReadBytes(folder / "korvan.db");
      ASSERT_GT(bytes.size(), 3 * 4096u);
      for (size_t at = 2 * 4096; at < 3 * 4096; ++at) bytes[at] = 0x5A;
      fixture::WriteBytes(folder / "korvan.db", bytes);
    }
    const suite_test::FolderSnapshot before = suite_test::BytesOfFolder(folder);
    const fixture::ProgramResult refused = fixture::RunProgram("korvanex", {"/r"}, folder);
    EXPECT_EQ(refused.ExitCode, c.ExitCode) << c.Name;
    EXPECT_NE(refused.Errors.find("korvanex: can't use korvan.db ("), std::string::npos) << c.Name;
    EXPECT_NE(refused.Errors.find(c.Said), std::string::npos) << c.Name << ": " << refused.Errors;
    EXPECT_NE(refused.Errors.find("move korvan.db away to start a new history"), std::string::npos)
        << c.Name;
    EXPECT_EQ(suite_test::BytesOfFolder(folder), before) << c.Name;
  }
}

}  // namespace
