// korvastat's JSON and CSV of boards that KORVANEX has just counted: the same areas,
// totals, names and order as the area reports KORVANEX wrote, the same records as the
// tally files, and nothing in the working folder changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exporter/export/poster_names.h"
#include "shared/calendar.h"
#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/fixture_writer/real_boards.h"
#include "tests/reporter/expected_reports.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvastat_test::ParseCsv;
using korvastat_test::ParseExport;
using korvastat_test::RunKorvastat;
using nlohmann::json;
using suite_test::FindCaseBlind;

using PosterTuple = std::tuple<std::string, std::string, int, int>;  // CP437 name, address

// Turns an ISO date into the day number that shared::DateText takes. The three fields are read as
// unsigned because %u needs that, then narrowed. A text that doesn't yield three numbers fails the
// test but not the call: fields not read stay 0 and go on to shared::DayNumber.
int32_t DayNumberOf(const std::string& iso) {
  unsigned year = 0, month = 0, day = 0;
  EXPECT_EQ(std::sscanf(iso.c_str(), "%u-%u-%u", &year, &month, &day), 3) << iso;
  return shared::DayNumber(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                           static_cast<uint16_t>(day));
}

// The tally file's records, decoded here by their offsets.
std::vector<PosterTuple> TallyRecords(const fs::path& file) {
  const std::vector<uint8_t> bytes = suite_test::ReadBytes(file);
  std::vector<PosterTuple> records;
  // Four bytes come before the first record and each record takes 66. A file of 136 bytes gives
  // records at 4 and 70. A shorter tail is left out, and a file with no whole record gives an
  // empty list.
  for (size_t at = 4; at + 66 <= bytes.size(); at += 66) {
    // Each text is a length byte followed by a field of fixed width, so the characters start one
    // byte after the offset. The length is capped at that width, so a length byte of 200 in the
    // name field still yields only 35 characters and never runs into the address.
    auto text = [&](size_t offset, size_t most) {
      const size_t length = std::min<size_t>(bytes[at + offset], most);
      return std::string(bytes.begin() + static_cast<long>(at + offset + 1),
                         bytes.begin() + static_cast<long>(at + offset + 1 + length));
    };
    // The name takes bytes 0 to 35 and the address 36 to 61, then come two 16-bit counts, low byte
    // first: 0x2C 0x01 reads as 300. They are kept as int, so 65535 stays positive and compares
    // equal to the number in the JSON.
    records.emplace_back(text(0, 35), text(36, 25), bytes[at + 62] | bytes[at + 63] << 8,
                         bytes[at + 64] | bytes[at + 65] << 8);
  }
  return records;
}

// The posters of one exported area in the order of the document, with the same tuple layout as
// TallyRecords, so that both lists can be compared directly.
std::vector<PosterTuple> ExportedPosters(const json& area) {
  std::vector<PosterTuple> posters;
  for (const json& p : area["posters"]) {
    // The JSON is UTF-8 while the tally files and reports hold CP437, so names and addresses go
    // back to CP437 before any comparison. Without this a name with an umlaut would differ in
    // bytes though it is the same name.
    posters.emplace_back(fixture::Utf8ToCp437(p["name"].get<std::string>()),
                         fixture::Utf8ToCp437(p["address"].get<std::string>()),
                         p["messages"].get<int>(), p["textBlocks"].get<int>());
  }
  return posters;
}

// The records by person, as korvastat merges them: the spellings that differ only in
// letter case (code page 437 letters included) with their messages and blocks added.
std::map<std::string, std::pair<int, int>> ByPerson(const std::vector<PosterTuple>& posters) {
  std::map<std::string, std::pair<int, int>> people;
  for (const auto& [name, address, posts, blocks] : posters) {
    auto& [messages, textBlocks] = people[exporter::FoldedName(name)];
    messages += posts;
    textBlocks += blocks;
  }
  return people;
}

// The area report KORVANEX wrote for the exported area, read back by its columns, against
// the export: the three headings, the poster rows and the total line (of `records` tally
// records). The report keeps the DOS sort's order of equal counts; korvastat lists them
// by name, then address. Where korvastat made several records one (`merged`, folded
// names) the report has a row per record: those rows are left out on both sides.
void ExpectReportShowsTheExport(const std::string& report, const json& document, const json& area,
                                const std::set<std::string>& merged, size_t records) {
  const auto parts = expected::ReadAreaReport(report);
  ASSERT_TRUE(parts.has_value()) << report;
  const std::string board = fixture::Utf8ToCp437(document["board"]["name"].get<std::string>()) +
                            " " + document["board"]["netAddress"].get<std::string>();
  EXPECT_EQ(parts->Headings,
            (std::vector<std::string>{
                "Quillmar Poster Record for Area: " + area["name"].get<std::string>(),
                "Messages received by " + board,
                shared::DateText(DayNumberOf(area["periodStart"].get<std::string>())) + " - " +
                    shared::DateText(shared::TodayDayNumber())}));
  std::vector<expected::AreaReportRow> rows;
  uint32_t total = 0;
  for (const auto& [name, address, posts, blocks] : ExportedPosters(area)) {
    const uint32_t count = static_cast<uint32_t>(posts);
    total += count;
    if (merged.count(exporter::FoldedName(name)) != 0) continue;
    rows.push_back({count, name, static_cast<uint32_t>(blocks) * 255 / count, address});
  }
  std::vector<expected::AreaReportRow> reported;
  for (const expected::AreaReportRow& row : parts->Rows)
    if (merged.count(exporter::FoldedName(row.Name)) == 0) reported.push_back(row);
  std::stable_sort(reported.begin(), reported.end(), [](const auto& a, const auto& b) {
    return std::tie(b.Posts, a.Name, a.Address) < std::tie(a.Posts, b.Name, b.Address);
  });
  EXPECT_EQ(reported, rows);
  EXPECT_EQ(parts->TotalLine, "     Total = " + std::to_string(total) + "   by " +
                                  std::to_string(records) + " authors.");
}

// A null date becomes an empty CSV field; get<std::string> on null would throw.
std::string DateOrEmpty(const json& date) { return date.is_null() ? "" : date.get<std::string>(); }

// The CSV row of a poster (or of a poster-less area, for a null poster) from the JSON.
std::vector<std::string> CsvRowOf(const json& document, const json& area, size_t rank,
                                  const json& poster) {
  // Board and area, then seven empty fields for the columns from rank to average_size. A row
  // without a poster keeps them empty, so it has as many columns as the others.
  std::vector<std::string> row = {std::to_string(area["board"].get<int>()),
                                  area["name"].get<std::string>(),
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  ""};
  if (!poster.is_null()) {
    // The buffer starts out empty and stays so when the JSON has null, which makes the CSV field
    // empty rather than 0.00. Otherwise two decimals are written: 1.5 becomes "1.50".
    char perMessage[32] = "";
    if (!poster["blocksPerMessage"].is_null())
      std::snprintf(perMessage, sizeof perMessage, "%.2f",
                    poster["blocksPerMessage"].get<double>());
    // The braced list copies row[0] and row[1] before the assignment replaces the vector, so
    // reading the row while setting it is sound.
    row = {row[0],
           row[1],
           std::to_string(rank),
           poster["name"].get<std::string>(),
           poster["address"].get<std::string>(),
           std::to_string(poster["messages"].get<int>()),
           std::to_string(poster["textBlocks"].get<int>()),
           perMessage,
           std::to_string(poster["averageSize"].get<int>())};
  }
  // These five columns close the row with or without a poster and bring it to the 14 of the
  // header.
  for (const std::string& more :
       {area["title"].get<std::string>(), DateOrEmpty(area["periodStart"]),
        document["board"]["name"].get<std::string>(), DateOrEmpty(document["period"]["start"]),
        DateOrEmpty(document["period"]["end"])})
    row.push_back(more);
  return row;
}

// The export against what KORVANEX left in `folder`: every area's report and tally file.
void ExpectExportAgreesWithKorvanex(const json& document, const std::string& csv,
                                    const fs::path& folder) {
  int64_t total = 0;
  std::vector<std::vector<std::string>> rows = {{"board", "area", "rank", "name", "address",
                                                 "messages", "text_blocks", "blocks_per_message",
                                                 "average_size", "area_title", "area_period_start",
                                                 "board_name", "period_start", "period_end"}};
  for (const json& area : document["areas"]) {
    const std::string name = area["name"].get<std::string>();
    const std::string base = name.substr(0, 8);
    std::vector<PosterTuple> exported = ExportedPosters(area);
    int64_t messages = 0;
    for (const PosterTuple& p : exported) messages += std::get<2>(p);
    EXPECT_EQ(area["messages"].get<int64_t>(), messages) << name;
    EXPECT_EQ(area["posterCount"].get<size_t>(), exported.size()) << name;
    total += messages;
    std::vector<PosterTuple> tally = TallyRecords(FindCaseBlind(folder / "data", base + ".DAT"));
    EXPECT_EQ(ByPerson(exported), ByPerson(tally)) << name;
    std::set<std::string> merged;
    std::map<std::string, int> spellings;
    for (const PosterTuple& record : tally)
      if (++spellings[exporter::FoldedName(std::get<0>(record))] == 2)
        merged.insert(exporter::FoldedName(std::get<0>(record)));
    // Every record korvastat did not merge is shown as the tally file holds it.
    std::vector<PosterTuple> single;
    for (const PosterTuple& record : tally)
      if (merged.count(exporter::FoldedName(std::get<0>(record))) == 0) single.push_back(record);
    for (const PosterTuple& record : single)
      EXPECT_NE(std::find(exported.begin(), exported.end(), record), exported.end()) << name;
    if (messages > 0) {
      SCOPED_TRACE(name);
      ExpectReportShowsTheExport(
          suite_test::FileText(FindCaseBlind(folder / "reports", base + ".rpt")), document, area,
          merged, tally.size());
    }
    size_t rank = 0;
    for (const json& poster : area["posters"])
      rows.push_back(CsvRowOf(document, area, ++rank, poster));
    if (area["posters"].empty()) rows.push_back(CsvRowOf(document, area, 0, nullptr));
  }
  EXPECT_EQ(document["messages"].get<int64_t>(), total);
  EXPECT_EQ(ParseCsv(csv), rows);
  const auto summary =
      expected::ReadSummary(suite_test::FileText(FindCaseBlind(folder / "reports", "SUMMARY.RPT")));
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->Total, total);
}

// Runs both exports; the folder must be byte for byte as it was, with nothing added.
std::pair<json, std::string> ExportBoth(const fs::path& folder) {
  // Taken before both runs and compared after both, so a change made by either export shows up.
  const suite_test::FolderSnapshot before = suite_test::WholeSnapshotOf(folder);
  const korvastat_test::Run jsonRun = RunKorvastat({"--json"}, folder);
  const korvastat_test::Run csvRun = RunKorvastat({"--csv"}, folder);
  EXPECT_EQ(jsonRun.ExitCode, 0) << jsonRun.Err;
  EXPECT_EQ(csvRun.ExitCode, 0) << csvRun.Err;
  // Exit code 0 is not enough: a warning on the error stream of either run fails the test too.
  EXPECT_EQ(jsonRun.Err + csvRun.Err, "");
  EXPECT_EQ(suite_test::WholeSnapshotOf(folder), before);
  return {ParseExport(jsonRun.Out), csvRun.Out};
}

TEST(KorvastatExportTest, DemoBoardAgreesWithItsReportsAndTallyFiles) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat");
  fixture::WriteDemoBoard(folder);
  // The run with /r has to come before the export, because the comparison at the end reads the
  // area reports and the summary it writes.
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
  const auto [document, csv] = ExportBoth(folder);
  EXPECT_EQ(document["board"], json({{"name", "Demo Board"},
                                     {"operator", "Pieter Bakker"},
                                     {"netAddress", "2:280/100"},
                                     {"city", "Harbour City, ZH"}}));
  EXPECT_EQ(document["version"], "1.40");
  EXPECT_EQ(document["period"]["start"], "2026-12-01");
  // An area name is its title without blanks and signs, cut to 15 characters: "Net_280
  // Announcements" becomes Net280Announcements and then Net280Announcem. SysopOnly2 is short
  // enough to stay whole.
  const std::vector<std::string> names = {"GeneralChat", "Net280Announcem", "HamRadioAntenna",
                                          "SysopOnly2", "PascalProgrammi"};
  // Fatal, because the loop below indexes the areas by the positions of the expected names.
  ASSERT_EQ(document["areas"].size(), names.size());
  const std::vector<std::string> titles = {"General Chat", "Net_280 Announcements",
                                           "Ham Radio & Antennas", "Sysop-Only #2",
                                           "Pascal-Programming (TP/BP)"};
  for (size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(document["areas"][k]["name"], names[k]);
    EXPECT_EQ(document["areas"][k]["title"], titles[k]);
  }
  EXPECT_EQ(document["messages"], 360);
  EXPECT_NE(csv.find(",J\xC3\xBCrgen M\xC3\xBCller,"), std::string::npos);  // from CP437 0x81
  ExpectExportAgreesWithKorvanex(document, csv, folder);
  fs::remove_all(folder);
}

// The parameter is the name of a real board; it picks both the manifest and the folder that is
// copied.
class KorvastatRealBoardTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KorvastatRealBoardTest, AgreesWithTheReportsAndTheManifest) {
  const fixture::Json manifest = fixture::LoadManifest(GetParam());
  const fs::path folder = fixture::CopyRealBoard(GetParam());
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
  const auto [document, csv] = ExportBoth(folder);
  ASSERT_EQ(document["areas"].size(), manifest["boards"].Items.size());
  for (size_t k = 0; k < manifest["boards"].Items.size(); ++k) {
    const fixture::Json& board = manifest["boards"].Items[k];
    const json& area = document["areas"][k];
    EXPECT_EQ(area["name"], board["area_name_per_part_1_4"].String);
    const std::string line = board["area_list_line"].String;
    EXPECT_EQ(area["title"], line.substr(line.find(' ') + 1));
    EXPECT_EQ(area["board"], board["board"].Int());
    EXPECT_EQ(area["messages"], board["messages"].Int());
    // The DOS program folds only a to z; korvastat also the code page's letters with accent.
    EXPECT_LE(area["posterCount"].get<int64_t>(), board["authors_case_insensitive_a_to_z"].Int());
  }
  ExpectExportAgreesWithKorvanex(document, csv, folder);
  fs::remove_all(folder.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Boards, KorvastatRealBoardTest, ::testing::Values("mk-3000", "golded-120"),
                         [](const auto& param) {
                           // GoogleTest takes only letters, digits and underscores in the name of
                           // a parameterized test, so the hyphen has to go: mk-3000 becomes
                           // mk3000.
                           std::string name = param.param;
                           std::erase(name, '-');
                           return name;
                         });

// Tally files written by a run without /r are in no order; the export lists them as the
// next report will, and authors of equal counts in that report's order too. (A file
// whose counts happen to ascend is taken as a report run's, listed from its end.)
TEST(KorvastatExportTest, UnsortedTalliesComeInTheOrderOfTheNextReport) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat");
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {}, {{1, "Ties"}, {2, "Others"}});
  // The counts 2, 2, 5, 2, 1, 5 fall from 5 to 2 halfway, so the file can't be taken as sorted.
  // Three posters share the count 2 and two share 5, which puts the order within ties to the test.
  fixture::WriteTallyFile(folder / "data" / "Ties.DAT", 740390,
                          {{"Ann", "1:1/1", 2, 2},
                           {"Bob", "1:1/2", 2, 3},
                           {"Cy", "", 5, 5},
                           {"Dee", "", 2, 9},
                           {"Eve", "", 1, 1},
                           {"Fay", "", 5, 1}});
  // Falls from 2 to 1 at its second record and has two pairs of equal counts, a second unsorted
  // case with a different pattern.
  fixture::WriteTallyFile(
      folder / "data" / "OTHERS.DAT", 740391,
      {{"Zed", "", 2, 1}, {"Yul", "", 1, 2}, {"Xia", "", 2, 3}, {"Wu", "", 1, 4}});
  // Both exports must be made before the KORVANEX run, while the tally files are still in the
  // order written above.
  const korvastat_test::Run before = RunKorvastat({"--json"}, folder);
  const korvastat_test::Run csv = RunKorvastat({"--csv"}, folder);
  ASSERT_EQ(before.ExitCode, 0) << before.Err;
  ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
  // The reports now exist; the export made before them must show what they show.
  ExpectExportAgreesWithKorvanex(ParseExport(before.Out), csv.Out, folder);
  // And after the report run, whose tally files are sorted, still the same order.
  const korvastat_test::Run after = RunKorvastat({"--json"}, folder);
  // Only the areas are compared. The document also holds the time it was generated, which may
  // differ between two runs.
  EXPECT_EQ(ParseExport(after.Out)["areas"], ParseExport(before.Out)["areas"]);
  fs::remove_all(folder);
}

// Names that try to break the document: quotes, commas, control bytes.
TEST(KorvastatExportTest, AwkwardNamesSurviveJsonAndCsvAndAreaWithoutTalliesIsNotCreated) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat");
  fixture::WriteTestFolder(folder, fixture::TestConfig("Quote\" & <Board>"), {},
                           {{3, "Odd"}, {4, "Never Counted"}});
  // The second name is split into two literals because a hex escape takes every hex digit that
  // follows: in "\x07Esc" the E would become part of the escape. The file name is in capitals
  // although the area is called Odd.
  fixture::WriteTallyFile(folder / "data" / "ODD.DAT", 740390,
                          {{"Smith, \"Bob\"", "2:280/2", 4, 8},
                           {"Bell\x07"
                            "Esc\x1B[1mCR\rLF\n",
                            "\x01\x7F", 3, 3},
                           {"\\backslash\\ \x81", "", 1, 0}});
  const auto [document, csv] = ExportBoth(folder);
  // An export must not create a tally file for an area that has none. NeverCou is the first eight
  // characters of NeverCounted.
  EXPECT_FALSE(fs::exists(FindCaseBlind(folder / "data", "NeverCou.DAT")));
  const korvastat_test::Run raw = RunKorvastat({"--json"}, folder);
  // The last byte is left out, so a line end may close the output but not stand within it. Writing
  // i + 1 on the left keeps the bound right for an empty output, where size() - 1 would wrap.
  for (size_t i = 0; i + 1 < raw.Out.size(); ++i) {
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and would
    // fail as if they were control bytes.
    EXPECT_GE(static_cast<unsigned char>(raw.Out[i]), 0x20) << "control byte at " << i;
  }
  EXPECT_EQ(document["board"]["name"], "Quote\" & <Board>");
  const json& posters = document["areas"][0]["posters"];
  ASSERT_EQ(posters.size(), 3u);
  EXPECT_EQ(posters[0]["name"], "Smith, \"Bob\"");
  // Control bytes are neither dropped nor escaped but shown as the characters CP437 has for them:
  // the bell 0x07 becomes a bullet, and carriage return and line feed become signs too, so the
  // name stays on one line.
  EXPECT_EQ(posters[1]["name"],
            "Bell\xE2\x80\xA2"
            "Esc\xE2\x86\x90[1mCR\xE2\x99\xAALF\xE2\x97\x99");
  EXPECT_EQ(posters[1]["address"], "\xE2\x98\xBA\xE2\x8C\x82");
  EXPECT_EQ(posters[2]["name"], "\\backslash\\ \xC3\xBC");
  // No text blocks in one message is a true average of 0, not a null.
  EXPECT_EQ(posters[2]["blocksPerMessage"], 0.0);
  const json& never = document["areas"][1];
  EXPECT_EQ(never["name"], "NeverCounted");
  EXPECT_EQ(never["posters"], json::array());
  EXPECT_TRUE(never["periodStart"].is_null());  // no tally start until KORVANEX counts it
  EXPECT_EQ(never["title"], "Never Counted");
  const auto rows = ParseCsv(csv);
  // The header, three posters of Odd and one row for the area never counted. The last has empty
  // fields from rank to average_size.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4],
            (std::vector<std::string>{"4", "NeverCounted", "", "", "", "", "", "", "",
                                      "Never Counted", "", "Quote\" & <Board>", "2026-12-01",
                                      document["period"]["end"].get<std::string>()}));
  EXPECT_EQ(rows[1][3], "Smith, \"Bob\"");
  EXPECT_EQ(rows[2][3], posters[1]["name"]);
  fs::remove_all(folder);
}

// The documents of the demo board, both real boards and a board of hostile names against
// the schema in the tree, with Debian's validator; a document that breaks it must fail.
TEST(KorvastatSchemaTest, EveryBoardsJsonMeetsTheSchemaAndABrokenOneDoesNot) {
  const fs::path work = suite_test::ScratchFolderForThisTest("korvastat-schema");
  std::vector<std::string> documents;
  auto keep = [&](const fs::path& folder, const std::string& name) {
    const korvastat_test::Run run = RunKorvastat({"--json"}, folder);
    ASSERT_EQ(run.ExitCode, 0) << name << run.Err;
    fixture::WriteBytes(work / (name + ".json"), suite_test::BytesOf(run.Out));
    documents.push_back((work / (name + ".json")).string());
  };
  fixture::WriteDemoBoard(work / "demo");
  // Two runs with a new period between them: closed periods and days in the history.
  for (const std::vector<std::string>& switches :
       {std::vector<std::string>{"/r", "/n"}, std::vector<std::string>{"/r"}})
    ASSERT_EQ(fixture::RunProgram("korvanex", switches, work / "demo").ExitCode, 0);
  keep(work / "demo", "demo");
  ASSERT_FALSE(ParseExport(suite_test::FileText(work / "demo.json"))["closedPeriods"].empty());
  for (const char* name : {"mk-3000", "golded-120"}) {
    const fs::path folder = fixture::CopyRealBoard(name);
    ASSERT_EQ(fixture::RunProgram("korvanex", {"/r"}, folder).ExitCode, 0);
    keep(folder, name);
    fs::remove_all(folder.parent_path());
  }
  fixture::WriteTestFolder(work / "hostile", fixture::TestConfig("\"<b>\" & \\ \x01"), {},
                           {{3, "=SUM(A1) <i>x</i>"}, {4, "Never \"counted\""}, {0, "$0"}});
  fixture::WriteTallyFile(work / "hostile" / "data" / "SUMA1ix.DAT", 0,
                          {{"<script>\"\\", "\x7F\xFF", 65535, 65535}, {"Zero", "", 0, 3}});
  keep(work / "hostile", "hostile");
  const std::string validator = std::string(SUITE_SOURCE_DIR) + "/tests/exporter/validate_json.py";
  const std::string schema = std::string(SUITE_SOURCE_DIR) + "/exporter/korvastat.schema.json";
  std::vector<std::string> arguments = {validator, schema};
  arguments.insert(arguments.end(), documents.begin(), documents.end());
  const fixture::ProgramResult good = fixture::RunProgram("/usr/bin/python3", arguments, work);
  EXPECT_EQ(good.ExitCode, 0) << good.Output;

  json broken = ParseExport(suite_test::FileText(work / "hostile.json"));
  broken["areas"][0].erase("title");
  broken["areas"][1]["posters"] = json::array({{{"name", "x"}}});
  broken["generated"] = "2026-12-20 03:15";
  broken["closedPeriods"] = json::array({{{"area", "General"}, {"board", 1}}});
  fixture::WriteBytes(work / "broken.json", suite_test::BytesOf(broken.dump()));
  const fixture::ProgramResult bad = fixture::RunProgram(
      "/usr/bin/python3", {validator, schema, (work / "broken.json").string()}, work);
  EXPECT_EQ(bad.ExitCode, 1) << bad.Output;
  for (const char* complaint :
       {"'title' is a required property", "'address' is a required property", "does not match",
        "'posterCount' is a required property"})
    EXPECT_NE(bad.Output.find(complaint), std::string::npos) << complaint << "\n" << bad.Output;
  fs::remove_all(work);
}

}  // namespace
