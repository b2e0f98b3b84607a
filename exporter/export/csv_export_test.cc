/*
 * Checks the CSV export byte by byte, from the two text helpers up to the whole documents. The
 * first two tests take quoting and the formula guard apart, each with its own table. The last two
 * build a small board in memory, change the titles, names and dates that matter, and compare the
 * complete output as one string. A new column, another order of rows or a different rounding
 * therefore fails them, and the expected text must change along with the writer.
 */
#include "exporter/export/csv_export.h"

#include <gtest/gtest.h>

#include <string>

#include "exporter/export/export_test_support.h"

namespace exporter {
namespace {

using test_support::Area;
using test_support::Board;
using test_support::Poster;

TEST(CsvFieldTest, QuotedOnlyWhenItHoldsACommaQuoteOrLineEnd) {
  struct Case {
    std::string Text, Field;
  };
  // Quoting hangs on four characters only, so outer spaces and semicolons pass bare. A lone quote
  // becomes four: its doubled self inside the enclosing pair.
  const Case cases[] = {
      {"Joe Miller", "Joe Miller"},
      {"", ""},
      {" padded ", " padded "},
      {"Smith, Bob", "\"Smith, Bob\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"lf\nonly", "\"lf\nonly\""},
      {"cr\ronly", "\"cr\ronly\""},
      {"semi;colon", "semi;colon"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
}

// A text a spreadsheet would run as a formula starts with a quote mark; others stay.
TEST(CsvTextTest, FormulaStartsAreNeutralisedOthersKept) {
  struct Case {
    std::string Text, Field;
  };
  // Only the first character counts: "a=b" and " =padded" stay as they are. The guard adds no CSV
  // quoting, so the commas and quotes of the HYPERLINK text come back bare.
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"+1-2@SUM(A1)", "'+1-2@SUM(A1)"},
      {"-2", "'-2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTab", "'\tTab"},
      {"\rCR", "'\rCR"},
      {"a=b", "a=b"},
      {" =padded", " =padded"},
      {"'quoted", "'quoted"},
      {"", ""},
      {"2:280/1", "2:280/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvText(c.Text), c.Field) << c.Text;
}

TEST(CsvDocumentTest, OneRowPerPosterOneForAnAreaWithoutAndTheBoardOnEveryRow) {
  BoardTallies board = Board({
      Area("GeneralChat", 1,
           {Poster("Smith, \"Bob\"", "2:280/2", 4, 9), Poster("J\x81rgen", "", 1, 1)}),
      Area("Quiet", 2, {}),
      Area("Sysop", 7, {Poster("=cmd|' /C calc'!A0", "+1:2/3", 0, 2)}),
  });
  // This title needs quoting, while the two below start with formula characters and need the
  // guard.
  board.Areas[0].Title = "General, \"Chat\"";
  // Day 0 has no date, so Quiet's area_period_start comes out empty.
  board.Areas[1].PeriodStart = 0;
  board.Areas[2].Title = "-Sysop";
  board.Config.BoardName.Assign("@Board");
  // The average is 255 bytes a block over the messages, rounded down: 9 * 255 / 4 gives 573. With
  // 0 messages the blocks per message stay empty and the average is that of one message, 2 * 255 =
  // 510.
  EXPECT_EQ(CsvDocument(board),
            "board,area,rank,name,address,messages,text_blocks,blocks_per_message,"
            "average_size,area_title,area_period_start,board_name,period_start,period_end\r\n"
            "1,GeneralChat,1,\"Smith, \"\"Bob\"\"\",2:280/2,4,9,2.25,573,"
            "\"General, \"\"Chat\"\"\",2026-12-01,'@Board,2026-12-01,2026-12-20\r\n"
            "1,GeneralChat,2,J\xC3\xBCrgen,,1,1,1.00,255,"
            "\"General, \"\"Chat\"\"\",2026-12-01,'@Board,2026-12-01,2026-12-20\r\n"
            "2,Quiet,,,,,,,,Quiet,,'@Board,2026-12-01,2026-12-20\r\n"
            "7,Sysop,1,'=cmd|' /C calc'!A0,'+1:2/3,0,2,,510,'-Sysop,2026-12-01,'@Board,"
            "2026-12-01,2026-12-20\r\n");
}

// Each area's closed periods, oldest first, then its current one; an area the list no
// longer holds comes behind the list's areas; a period without posters is one row.
TEST(CsvPeriodsTest, OneRowPerAreaPeriodAndPosterTheClosedPeriodsBeforeTheCurrent) {
  BoardTallies board =
      Board({Area("General", 1, {Poster("Ann", "1:1/1", 2, 3)}), Area("Quiet", 2, {})});
  board.Config.BoardName.Assign("=Board");
  // Gone stands first here but is written last, because the areas of the list come first.
  // General's own start, 10-05, differs from the board's 10-01, and its rows carry the area's.
  board.ClosedBoards = {
      {"2026-10-01",
       "2026-11-01",
       {{"Gone", "Gone area", 9, "2026-10-01", false, {Poster("Old", "", 1, 1)}},
        {"General",
         "General, Chat",
         1,
         "2026-10-05",
         false,
         {Poster("Bob", "", 3, 3), Poster("Ann", "1:1/1", 1, 2)}}}},
      {"2026-11-01", "2026-12-01", {{"General", "General", 1, "2026-11-01", false, {}}}},
  };
  EXPECT_EQ(CsvPeriodsDocument(board),
            "board,area,period_start,period_end,rank,name,address,messages,text_blocks,"
            "blocks_per_message,average_size,area_title,board_name\r\n"
            "1,General,2026-10-05,2026-11-01,1,Bob,,3,3,1.00,255,\"General, Chat\",'=Board\r\n"
            "1,General,2026-10-05,2026-11-01,2,Ann,1:1/1,1,2,2.00,510,\"General, Chat\","
            "'=Board\r\n"
            "1,General,2026-11-01,2026-12-01,,,,,,,,General,'=Board\r\n"
            "1,General,2026-12-01,,1,Ann,1:1/1,2,3,1.50,382,General,'=Board\r\n"
            "2,Quiet,2026-12-01,,,,,,,,,Quiet,'=Board\r\n"
            "9,Gone,2026-10-01,2026-11-01,1,Old,,1,1,1.00,255,Gone area,'=Board\r\n");
}

}  // namespace
}  // namespace exporter
