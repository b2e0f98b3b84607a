// Every figure of korvastat's trends against the history's views: a board counted by
// KORVANEX in four periods (three runs with /n between the messages), its figures worked
// out here in SQL from the runs and what each run credited (runs, poster_runs) and from
// area_hours, and compared with what --json and --csv-periods say. The runs' credits
// are a way to the periods' figures of their own: korvastat reads the periods' records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/database/database.h"
#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kClosedPeriods = 3;

fixture::Message Post(std::string from, uint8_t board, std::string date, std::string time) {
  fixture::Message message;
  message.From = std::move(from);
  message.Board = board;
  message.Date = std::move(date);
  message.Time = std::move(time);
  return message;
}

// The messages of each period; "Ann", "ANN" and "Annie" are one person (letter case,
// and the names file), the robot is left out. Some dates fall before the 26 weeks, one
// is no date and one time no time.
const std::vector<std::vector<fixture::Message>> kPeriods = {
    {Post("Ann", 1, "12-28-26", "08:15"), Post("Ann", 1, "12-29-26", "09:30"),
     Post("Ann", 1, "06-01-26", "10:00"), Post("Bob", 1, "12-30-26", "23:59"),
     Post("Bob", 1, "13-01-26", "11:00"), Post("Stats Robot", 1, "12-31-26", "00:00"),
     Post("ANN", 2, "11-02-26", "12:00"), Post("Cid", 2, "11-03-26", "25:00"),
     Post("Cid", 2, "11-04-26", "13:00")},
    {Post("Bob", 1, "12-01-26", "14:00"), Post("Dee", 1, "12-02-26", "15:00"),
     Post("Dee", 1, "12-02-26", "15:30"), Post("Cid", 2, "12-03-26", "16:00"),
     Post("Annie", 2, "12-04-26", "17:00"), Post("Stats Robot", 2, "12-05-26", "00:00")},
    {Post("Ann", 1, "12-14-26", "07:00"), Post("Ann", 1, "12-15-26", "07:30"),
     Post("Eve", 1, "12-16-26", "20:00")},
    {Post("Dee", 1, "01-02-27", "06:00"), Post("Fay", 1, "01-03-27", "06:10"),
     Post("Cid", 2, "01-02-27", "21:00"), Post("Cid", 2, "01-03-27", "21:00"),
     Post("Cid", 2, "01-03-27", "22:00"), Post("Bob", 2, "01-04-27", "05:00")},
};

// Each credit of the runs with its period (the /n runs before its run) and its person.
constexpr const char* kCredits =
    "WITH c AS (SELECT p.area AS area, p.messages AS messages,"
    " (SELECT COUNT(*) FROM runs n WHERE instr(n.switches, '/n') > 0 AND n.run < p.run)"
    "   AS period,"
    " CASE upper(p.name) WHEN 'ANNIE' THEN 'ANN' ELSE upper(p.name) END AS person"
    " FROM poster_runs p WHERE upper(p.name) <> 'STATS ROBOT') ";

// A period's number bound as text, compared as the number it is.
constexpr const char* kPeriodOf2 = " CAST(?2 AS INTEGER)";

class History {
 public:
  explicit History(const fs::path& folder)
      : Database(dos::Database::Open((folder / "korvan.db").string(), "korvan.db",
                                     dos::Database::Access::ReadOnly, false)) {}

  // The rows of `query` with `values` bound in turn, columns joined by "|".
  std::vector<std::string> Rows(const std::string& query,
                                const std::vector<std::string>& values = {}) {
    dos::Statement statement = Database.Prepare(query);
    for (size_t k = 0; k < values.size(); ++k) statement.Bind(static_cast<int>(k + 1), values[k]);
    std::vector<std::string> rows;
    while (statement.Step()) {
      std::string row;
      for (int column = 0; column < statement.ColumnCount(); ++column) {
        if (column > 0) row += '|';
        row += statement.IsNull(column) ? "NULL" : std::string(statement.Text(column));
      }
      rows.push_back(row);
    }
    return rows;
  }
  std::string One(const std::string& query, const std::vector<std::string>& values = {}) {
    const std::vector<std::string> rows = Rows(query, values);
    return rows.empty() ? "" : rows[0];
  }

 private:
  dos::Database Database;
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Persons(const json& names) {
  std::vector<std::string> persons;
  for (const json& name : names) persons.push_back(Upper(name.get<std::string>()));
  return persons;
}

std::string Period(int period) { return std::to_string(period); }

// Over one area, or over all of them with `area` empty: the condition that starts a query.
std::string Where(const std::string& area) {
  return area.empty() ? " WHERE ?1 = ?1" : " WHERE area = ?1";
}

// What the runs credited in period `period`: "messages|people".
std::string PeriodFigures(History& history, const std::string& area, int period) {
  return history.One(std::string(kCredits) +
                         "SELECT IFNULL(SUM(messages), 0), COUNT(DISTINCT person) FROM c" +
                         Where(area) + " AND period =" + std::string(kPeriodOf2),
                     {area, Period(period)});
}

// The top ten of period `period`, "PERSON|messages": most messages first, equal ones by name.
std::vector<std::string> TopTen(History& history, const std::string& area, int period) {
  return history.Rows(std::string(kCredits) + "SELECT person, SUM(messages) AS m FROM c" +
                          Where(area) + " AND period =" + std::string(kPeriodOf2) +
                          " GROUP BY person ORDER BY m DESC, person LIMIT 10",
                      {area, Period(period)});
}

// The people of period `period` whom `relation` ("EXCEPT" or "INTERSECT") holds against
// the periods before it: the new posters, or the returning ones; by name.
std::vector<std::string> AgainstEarlier(History& history, const std::string& area, int period,
                                        const char* relation) {
  return history.Rows(std::string(kCredits) + "SELECT DISTINCT person FROM c" + Where(area) +
                          " AND period =" + std::string(kPeriodOf2) + " " + relation +
                          " SELECT person FROM c" + Where(area) + " AND period <" +
                          std::string(kPeriodOf2) + " ORDER BY 1",
                      {area, Period(period)});
}

// The people of the period before `period` without a message in it; by name.
std::vector<std::string> GoneQuiet(History& history, const std::string& area, int period) {
  return history.Rows(std::string(kCredits) + "SELECT DISTINCT person FROM c" + Where(area) +
                          " AND period =" + std::string(kPeriodOf2) + " - 1 EXCEPT " +
                          "SELECT person FROM c" + Where(area) +
                          " AND period =" + std::string(kPeriodOf2) + " ORDER BY 1",
                      {area, Period(period)});
}

// The figures of one trend (an area's, or the board's with `area` empty) against SQL.
void ExpectTrendAsTheViewsSay(History& history, const json& trend, const std::string& area,
                              const std::string& today) {
  SCOPED_TRACE(area.empty() ? "board" : area);
  const std::string where = Where(area);
  const std::vector<std::string> bound = {area};
  ASSERT_EQ(trend["periods"].size(), static_cast<size_t>(kClosedPeriods + 1));
  for (int k = 0; k <= kClosedPeriods; ++k) {
    const json& period = trend["periods"][static_cast<size_t>(k)];
    EXPECT_EQ(period["end"].is_null(), k == kClosedPeriods);
    const std::string figures = PeriodFigures(history, area, k);
    EXPECT_EQ(std::to_string(period["messages"].get<int>()) + "|" +
                  std::to_string(period["posters"].get<int>()),
              figures)
        << "period " << k;
    // The top ten: most messages first, equal ones by name.
    std::vector<std::string> places;
    for (const json& place : trend["tops"][static_cast<size_t>(k)]["places"])
      places.push_back(Upper(place["name"].get<std::string>()) + "|" +
                       std::to_string(place["messages"].get<int>()));
    EXPECT_EQ(places, TopTen(history, area, k)) << "top ten of period " << k;
    // Each place's place in the period before.
    if (k > 0) {
      const json& earlier = trend["tops"][static_cast<size_t>(k - 1)]["places"];
      for (const json& place : trend["tops"][static_cast<size_t>(k)]["places"]) {
        json before = nullptr;
        for (const json& other : earlier)
          if (Upper(other["name"].get<std::string>()) == Upper(place["name"].get<std::string>()))
            before = other["place"];
        EXPECT_EQ(place["previousPlace"], before) << place["name"];
      }
    }
  }
  EXPECT_EQ(Persons(trend["newPosters"]), AgainstEarlier(history, area, kClosedPeriods, "EXCEPT"));
  EXPECT_EQ(Persons(trend["returningPosters"]),
            AgainstEarlier(history, area, kClosedPeriods, "INTERSECT"));
  EXPECT_EQ(Persons(trend["quietPosters"]), GoneQuiet(history, area, kClosedPeriods));
  // The weeks up to this one, by the headers' days; the hours over the whole history.
  ASSERT_EQ(trend["weeks"].size(), 26u);
  EXPECT_EQ(trend["weeks"].back()["monday"],
            history.One("SELECT date(?1, '-6 days', 'weekday 1')", {today}));
  for (const json& week : trend["weeks"]) {
    EXPECT_EQ(std::to_string(week["messages"].get<int>()),
              history.One("SELECT IFNULL(SUM(messages), 0) FROM area_hours" + where +
                              " AND day >= ?2 AND day < date(?2, '+7 days')",
                          {area, week["monday"].get<std::string>()}))
        << week["monday"];
  }
  std::vector<std::string> heat;
  for (size_t day = 0; day < 7; ++day)
    for (size_t hour = 0; hour < 24; ++hour)
      if (trend["heat"][day][hour].get<int>() != 0)
        heat.push_back(std::to_string(day) + "|" + std::to_string(hour) + "|" +
                       std::to_string(trend["heat"][day][hour].get<int>()));
  EXPECT_EQ(heat, history.Rows("SELECT (strftime('%w', day) + 6) % 7 AS weekday, hour,"
                               " SUM(messages) FROM area_hours" +
                                   where +
                                   " AND day IS NOT NULL AND hour IS NOT NULL"
                                   " GROUP BY weekday, hour ORDER BY weekday, hour",
                               bound));
  EXPECT_EQ(std::to_string(trend["unplaced"].get<int>()),
            history.One("SELECT IFNULL(SUM(messages), 0) FROM area_hours" + where +
                            " AND (day IS NULL OR hour IS NULL)",
                        bound));
}

// The areas with three periods or more and no message in the last three.
std::vector<std::string> QuietAreas(History& history) {
  return history.Rows(
      std::string(kCredits) +
          "SELECT area FROM periods GROUP BY area HAVING COUNT(*) >= 3"
          " AND area NOT IN (SELECT area FROM c WHERE period >= CAST(?1 AS INTEGER) - 2)"
          " ORDER BY area",
      {Period(kClosedPeriods)});
}

// The board of kPeriods in `folder`, counted by KORVANEX period by period.
void WriteCountedBoard(const fs::path& folder) {
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {},
                           {{1, "General"}, {2, "Tech"}, {3, "Quiet"}});
  fixture::WriteBytes(folder / "korvastat.names",
                      suite_test::BytesOf("same Ann = Annie\nrobot Stats Robot\n"));
  fixture::Board board;
  for (size_t k = 0; k < kPeriods.size(); ++k) {
    board.Messages.insert(board.Messages.end(), kPeriods[k].begin(), kPeriods[k].end());
    fixture::WriteMessageBase(folder / "msgbase", board);
    const bool closes = k + 1 < kPeriods.size();
    const fixture::ProgramResult run = fixture::RunProgram(
        "korvanex", closes ? std::vector<std::string>{"/r", "/n"} : std::vector<std::string>{"/r"},
        folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Output << run.Errors;
  }
}

TEST(KorvastatTrendsTest, EveryTrendFigureIsWhatTheHistorysViewsSay) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-trends");
  ASSERT_NO_FATAL_FAILURE(WriteCountedBoard(folder));
  const korvastat_test::Run exported = korvastat_test::RunKorvastat({"--json"}, folder);
  ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
  const json document = korvastat_test::ParseExport(exported.Out);
  History history(folder);
  const std::string today = document["period"]["today"].get<std::string>();
  for (const json& area : document["areas"]) {
    if (area["name"] == "Quiet") continue;
    ExpectTrendAsTheViewsSay(history, area["trend"], area["name"].get<std::string>(), today);
  }
  ExpectTrendAsTheViewsSay(history, document["trends"]["board"], "", today);

  // The quiet areas: those with three periods or more and no message in the last three.
  std::vector<std::string> quiet;
  for (const json& name : document["trends"]["quietAreas"]) quiet.push_back(name);
  EXPECT_EQ(quiet, QuietAreas(history));
  EXPECT_EQ(quiet, std::vector<std::string>{"Quiet"});

  // The board's top posters this period, with the areas each writes in.
  std::vector<std::string> top;
  for (const json& poster : document["trends"]["topPosters"]) {
    std::string areas;
    for (const json& name : poster["areas"])
      areas += (areas.empty() ? "" : ",") + name.get<std::string>();
    top.push_back(Upper(poster["name"].get<std::string>()) + "|" +
                  std::to_string(poster["messages"].get<int>()) + "|" + areas);
  }
  EXPECT_EQ(top, history.Rows(std::string(kCredits) +
                                  ", p AS (SELECT person, area, SUM(messages) AS m FROM c"
                                  "  WHERE period = CAST(?1 AS INTEGER) GROUP BY person, area)"
                                  " SELECT person, SUM(m), (SELECT group_concat(area, ',') FROM"
                                  "  (SELECT area FROM p q WHERE q.person = p.person"
                                  "   ORDER BY m DESC, area)) FROM p GROUP BY person"
                                  " ORDER BY SUM(m) DESC, person",
                              {Period(kClosedPeriods)}));

  // The closed periods of the board, and the same periods' rows of --csv-periods.
  const korvastat_test::Run csv = korvastat_test::RunKorvastat({"--csv-periods"}, folder);
  ASSERT_EQ(csv.ExitCode, 0) << csv.Err;
  std::map<std::string, std::vector<int>> csvMessages;  // by area, a sum per period
  const std::vector<std::vector<std::string>> rows = korvastat_test::ParseCsv(csv.Out);
  for (size_t k = 1; k < rows.size(); ++k) {
    std::vector<int>& sums = csvMessages[rows[k][1]];
    if (rows[k][4] == "1" || rows[k][4].empty()) sums.push_back(0);
    if (!rows[k][7].empty()) sums.back() += std::stoi(rows[k][7]);
  }
  ASSERT_EQ(document["closedBoards"].size(), static_cast<size_t>(kClosedPeriods));
  for (int k = 0; k < kClosedPeriods; ++k) {
    std::vector<std::string> figures;
    for (const json& area : document["closedBoards"][static_cast<size_t>(k)]["areas"]) {
      figures.push_back(area["name"].get<std::string>() + "|" +
                        std::to_string(area["messages"].get<int>()) + "|" +
                        std::to_string(area["posterCount"].get<int>()));
      EXPECT_EQ(csvMessages[area["name"].get<std::string>()].at(static_cast<size_t>(k)),
                area["messages"].get<int>());
    }
    EXPECT_EQ(
        figures,
        history.Rows(std::string(kCredits) +
                         "SELECT a.area, IFNULL(SUM(c.messages), 0),"
                         " COUNT(DISTINCT c.person) FROM (SELECT DISTINCT area FROM periods)"
                         " a LEFT JOIN c ON c.area = a.area AND c.period = CAST(?1 AS INTEGER)"
                         " GROUP BY a.area ORDER BY a.area = 'Quiet', a.area",
                     {Period(k)}))
        << "closed period " << k;
  }
  fs::remove_all(folder);
}

}  // namespace

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The message posted into `tag` of the packet `bytes`: its text's lines, split at CR.
std::vector<std::string> MessageLines(const std::string& bytes, const std::string& tag) {
  const size_t start = bytes.find("AREA:" + tag + "\r");
  if (start == std::string::npos) return {};
  const std::string text = bytes.substr(start, bytes.find('\0', start) - start);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\r', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// The indented lines after the line `at`.
std::vector<std::string> Below(const std::vector<std::string>& lines, size_t at) {
  std::vector<std::string> below;
  for (++at; at < lines.size() && lines[at].rfind("  ", 0) == 0; ++at) below.push_back(lines[at]);
  return below;
}

// The indented lines after the first line that starts with `heading`.
std::vector<std::string> Below(const std::vector<std::string>& lines, const std::string& heading) {
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind(heading, 0) != 0) ++at;
  EXPECT_LT(at, lines.size()) << heading;
  return Below(lines, at);
}

// A list's names in capitals, each in a column of 35 characters, two blanks between.
std::vector<std::string> ListedPersons(const std::vector<std::string>& lines,
                                       const std::string& heading) {
  std::vector<std::string> persons;
  for (const std::string& line : Below(lines, heading))
    for (size_t at = 2; at < line.size(); at += 37)
      if (line.substr(at) != "(none)") persons.push_back(Upper(Trimmed(line.substr(at, 35))));
  return persons;
}

}  // namespace

// korvastat --packet --trends on the board of four periods: its message's figures against
// the same SQL over the history's views, every line within 79 characters.
TEST(KorvastatTrendsTest, TheTrendsMessageSaysWhatTheHistorysViewsSay) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-trends-packet");
  ASSERT_NO_FATAL_FAILURE(WriteCountedBoard(folder));
  fs::create_directory(folder / "inbound");
  const korvastat_test::Run run = korvastat_test::RunKorvastat(
      {"--packet", "inbound", "--uplink", "2:280/1", "--trends", "BBS.TRENDS"}, folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "");  // no tags file: the trends alone
  std::string bytes;
  for (const auto& entry : fs::directory_iterator(folder / "inbound"))
    bytes += suite_test::FileText(entry.path());
  const std::vector<std::string> lines = MessageLines(bytes, "BBS.TRENDS");
  ASSERT_FALSE(lines.empty()) << run.Out;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  History history(folder);

  // This period against the last, over all areas.
  for (const auto& [what, column] : {std::pair{"  Messages", 0}, std::pair{"  Posters", 1}}) {
    std::vector<std::string> row;
    for (const std::string& line : lines)
      if (line.rfind(what, 0) == 0) row = Words(line);
    ASSERT_EQ(row.size(), 4u) << what;
    auto figure = [&](int period) {
      return std::stoi(
          Words(std::regex_replace(PeriodFigures(history, "", period), std::regex("\\|"),
                                   " "))[static_cast<size_t>(column)]);
    };
    const int now = figure(kClosedPeriods), before = figure(kClosedPeriods - 1);
    EXPECT_EQ(row[1], std::to_string(now)) << what;
    EXPECT_EQ(row[2], std::to_string(before)) << what;
    EXPECT_EQ(row[3], (now > before ? "+" : "") + std::to_string(now - before)) << what;
  }
  EXPECT_EQ(ListedPersons(lines, "New posters"),
            AgainstEarlier(history, "", kClosedPeriods, "EXCEPT"));
  EXPECT_EQ(ListedPersons(lines, "Gone quiet"), GoneQuiet(history, "", kClosedPeriods));
  EXPECT_EQ(Below(lines, "Quiet areas"), std::vector<std::string>{"  Quiet"});
  EXPECT_EQ(QuietAreas(history), std::vector<std::string>{"Quiet"});

  // Each period's top ten, newest first, each place's movement against the SQL's places of
  // the period before; the history's first period shows none.
  std::vector<std::vector<std::string>> blocks;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("Top 10 of ", 0) == 0) blocks.push_back(Below(lines, k));
  }
  ASSERT_EQ(blocks.size(), static_cast<size_t>(kClosedPeriods + 1));
  for (int period = kClosedPeriods; period >= 0; --period) {
    SCOPED_TRACE("period " + std::to_string(period));
    const std::vector<std::string>& block = blocks[static_cast<size_t>(kClosedPeriods - period)];
    const std::vector<std::string> expected = TopTen(history, "", period);
    const std::vector<std::string> before =
        period > 0 ? TopTen(history, "", period - 1) : std::vector<std::string>{};
    ASSERT_EQ(block.size(), expected.size() + 1);
    for (size_t k = 0; k < expected.size(); ++k) {
      const std::string& row = block[k + 1];
      ASSERT_GT(row.size(), 21u) << row;  // the name begins in column 22
      EXPECT_EQ(Words(row)[0], std::to_string(k + 1));
      const std::string person = Upper(Trimmed(row.substr(21, 35)));
      EXPECT_EQ(person + "|" + Words(row)[1], expected[k]);
      std::string movement = "new";
      for (size_t b = 0; b < before.size(); ++b) {
        if (before[b].substr(0, before[b].find('|')) != person) continue;
        const int by = static_cast<int>(b) - static_cast<int>(k);
        movement = by == 0 ? "same" : (by > 0 ? "up " : "down ") + std::to_string(std::abs(by));
      }
      EXPECT_EQ(row.size() > 58 ? row.substr(58) : "", period == 0 ? "" : movement) << row;
    }
  }

  // Posted with the packet: nothing counted since, nothing posted, unless --again.
  const std::vector<std::string> post = {"--packet", "inbound",  "--uplink",
                                         "2:280/1",  "--trends", "BBS.TRENDS"};
  EXPECT_EQ(korvastat_test::RunKorvastat(post, folder).Out, "");
  std::vector<std::string> again = post;
  again.push_back("--again");
  ASSERT_EQ(korvastat_test::RunKorvastat(again, folder).ExitCode, 0);
  std::vector<std::vector<std::string>> posted;
  for (const auto& entry : fs::directory_iterator(folder / "inbound"))
    posted.push_back(MessageLines(suite_test::FileText(entry.path()), "BBS.TRENDS"));
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_NE(posted[0][1], posted[1][1]);  // a MSGID of its own
  EXPECT_EQ(std::vector<std::string>(posted[0].begin() + 2, posted[0].end()),
            std::vector<std::string>(posted[1].begin() + 2, posted[1].end()));
  fs::remove_all(folder);
}
