#include "exporter/export/streamed_board.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "exporter/export/board_reader.h"
#include "exporter/export/board_trends.h"
#include "exporter/export/csv_export.h"
#include "exporter/export/export_fields.h"
#include "exporter/export/json_export.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/scratch_folder.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kToday = 740413;

// A board whose areas read again one by one must give the very bytes of the board read
// whole: letter case and korvastat.names merge spellings, robots and private areas count
// as before, also for an area the list names twice.
class StreamedBoardTest : public ::testing::Test {
 protected:
  StreamedBoardTest() : Folder(suite_test::ScratchFolderForThisTest("korvastat")), Here(Folder) {
    fixture::WriteTestFolder(Folder, fixture::TestConfig(), {}, {});
    fixture::WriteAreaList(Folder / "lists" / "AREAS.BBS", {{1, "General Chat"},
                                                            {7, "Sysop Only"},
                                                            {9, "Empty"},
                                                            {12, "General Chat"},
                                                            {20, "Net Mail"}});
    // Unsorted, as a run without a report leaves it, spellings differing in case.
    fixture::WriteTallyFile(Folder / "data" / "GENERALC.DAT", 740300,
                            {{"ann lee", "2:280/1", 3, 9},
                             {"Bob", "", 7, 20},
                             {"ANN LEE", "2:280/2", 5, 5},
                             {"Echo Bot", "", 40, 40},
                             {"=Sum", "+1", 2, 3},
                             {"Quote \"Q\", Ltd", "\\", 0, 4}});
    fixture::WriteTallyFile(Folder / "data" / "SYSOPONL.DAT", 740301,
                            {{"Cy", "", 2, 2}, {"Bob", "", 1, 1}, {"Robert", "", 4, 4}});
    // In ascending order, as a report run saves it: the report lists it from the end, so
    // of the two spellings of one person with as many messages, "ANN LEE" comes first.
    fixture::WriteTallyFile(
        Folder / "data" / "NETMAIL.DAT", 740302,
        {{"ann lee", "2:1/1", 1, 1}, {"ANN LEE", "2:1/2", 1, 1}, {"Dee\x82", "", 9, 90}});
  }

  // JSON and CSV of the board read whole, and of the board read area by area.
  std::pair<std::string, std::string> Whole(const NameRules& rules) {
    BoardTallies board = ReadBoard(fixture::TestConfig(), kToday);
    HistoryRows rows;
    FillTrends(board, rows, rules);
    board.GeneratedAt = "2026-12-20T03:15:02+01:00";
    return {JsonDocument(board), CsvDocument(board)};
  }
  std::pair<std::string, std::string> Streamed(const NameRules& rules) {
    BoardTallies board = ReadBoard(fixture::TestConfig(), kToday, false);
    EXPECT_FALSE(board.TalliesHeld);
    for (const AreaTallies& area : board.Areas) EXPECT_TRUE(area.Posters.empty());
    board.GeneratedAt = "2026-12-20T03:15:02+01:00";
    std::string json, csv;
    size_t pieces = 0;
    {
      CsvStream stream(board, [&](std::string_view piece) { csv += piece; });
      ForEachShownArea(board, rules, [&](const AreaTallies& area) { stream.Area(area); });
      stream.Finish();
    }
    CountBoard(board, rules);
    JsonStream stream(board, [&](std::string_view piece) {
      EXPECT_FALSE(piece.empty());
      json += piece, ++pieces;
    });
    ForEachShownArea(board, rules, [&](const AreaTallies& area) { stream.Area(area); });
    stream.Finish();
    EXPECT_GE(pieces, 1u);
    return {json, csv};
  }

  fs::path Folder;
  suite_test::CurrentFolder Here;
};

TEST_F(StreamedBoardTest, SameBytesAsTheBoardReadWhole) {
  struct Case {
    const char* Label;
    const char* Names;  // korvastat.names
  };
  const Case cases[] = {
      {"no rules: letter case alone merges", ""},
      {"same, robot, private board and area",
       "same Bob = Robert\nrobot echo bot\nprivate 7\nprivate netmail\n"},
      {"a same line whose first spelling nobody used", "same Ann Lee = Cy = Nobody Else\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const NamesFile names = ParseNames(c.Names);
    ASSERT_EQ(names.ProblemLine, 0);
    const auto [json, csv] = Whole(names.Rules);
    const auto [streamedJson, streamedCsv] = Streamed(names.Rules);
    EXPECT_EQ(streamedJson, json);
    EXPECT_EQ(streamedCsv, csv);
    // The figures of the head come from the areas' tallies, not from nothing.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(streamedJson);
    EXPECT_GT(parsed["people"].get<int>(), 0);
    EXPECT_GT(parsed["messages"].get<int>(), 0);
  }
}

}  // namespace
}  // namespace exporter
