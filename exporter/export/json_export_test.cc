/*
 * Checks the JSON text of a board by parsing it back: one test wants the library to write the
 * parsed document as the very same bytes, the other reads single members out of it. Both start
 * from the same shared test board and change its areas before the document is made.
 */
#include "exporter/export/json_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "exporter/export/export_test_support.h"

namespace exporter {
namespace {

using nlohmann::ordered_json;

// The document is written value by value; the library, given the parsed document, must
// write the very same bytes, so quoting, escapes and numbers are exactly its own.
TEST(JsonDocumentTest, SameBytesAsTheLibraryWritesForTheSameDocument) {
  BoardTallies board = test_support::HostileBoard();
  board.Areas[0].Posters.push_back(test_support::Poster("Back\\slash \"q\"", "\\", 3, 10));
  board.Areas[0].Posters.push_back(test_support::Poster("Zero", "", 0, 4));
  board.Areas[0].Title = "Hostile \"<Area>\" \\ title";
  for (uint16_t k = 1; k < 40; ++k)
    board.Areas[1].Posters.push_back(
        test_support::Poster("P", "", k, static_cast<uint16_t>(k * 7)));
  const std::string document = JsonDocument(board);
  ASSERT_FALSE(document.empty());
  // The line end stands behind the JSON value; the parser skips it, so the comparison below has to
  // add it again.
  EXPECT_EQ(document.back(), '\n');
  // An ordered_json keeps the members in the order read. A plain json would sort them by name, and
  // the bytes would differ.
  const ordered_json parsed = ordered_json::parse(document);
  EXPECT_EQ(parsed.dump() + "\n", document);
}

TEST(JsonDocumentTest, CarriesItsSchemaVersionTimePeriodAndTitles) {
  BoardTallies board = test_support::HostileBoard();
  board.Areas[0].Title = "Hostile Area";
  board.Areas[1].PeriodStart = 0;  // not counted yet
  const ordered_json parsed = ordered_json::parse(JsonDocument(board));
  EXPECT_EQ(parsed["schemaVersion"], kJsonSchemaVersion);
  EXPECT_EQ(parsed["generated"], "2026-12-20T03:15:02+01:00");
  // Comparing the whole object also catches a member too many.
  EXPECT_EQ(
      parsed["period"],
      ordered_json({{"start", "2026-12-01"}, {"end", "2026-12-20"}, {"today", "2026-12-20"}}));
  EXPECT_EQ(parsed["areas"][0]["title"], "Hostile Area");
  EXPECT_EQ(parsed["areas"][0]["periodStart"], "2026-12-01");
  EXPECT_TRUE(parsed["areas"][1]["periodStart"].is_null());
  EXPECT_EQ(parsed["areas"][0]["posters"][1]["blocksPerMessage"], 1.0);
  EXPECT_EQ(parsed["areas"][0]["posters"][2]["blocksPerMessage"], 2.0);
  EXPECT_EQ(parsed["messages"], 25);
}

}  // namespace
}  // namespace exporter
