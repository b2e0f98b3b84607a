#include "exporter/csv_export.h"

#include <gtest/gtest.h>

#include <string>

#include "exporter/export_test_support.h"

namespace exporter {
namespace {

using test_support::Area;
using test_support::Board;
using test_support::Poster;

TEST(CsvFieldTest, QuotedOnlyWhenItHoldsACommaQuoteOrLineEnd) {
  struct Case {
    std::string Text, Field;
  };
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

TEST(CsvDocumentTest, HeaderThenOneRowPerAreaAndPosterWithCrLf) {
  const BoardTallies board = Board({
      Area("GeneralChat", 1,
           {Poster("Smith, \"Bob\"", "2:280/2", 4, 9), Poster("J\x81rgen", "", 1, 1)}),
      Area("Quiet", 2, {}),
      Area("Sysop", 7, {Poster("Ctl\x01\r", "1:2/3", 0, 2)}),
  });
  EXPECT_EQ(CsvDocument(board),
            "board,area,rank,name,address,messages,text_blocks,blocks_per_message,"
            "average_size\r\n"
            "1,GeneralChat,1,\"Smith, \"\"Bob\"\"\",2:280/2,4,9,2.25,573\r\n"
            "1,GeneralChat,2,J\xC3\xBCrgen,,1,1,1.00,255\r\n"
            "7,Sysop,1,Ctl\xE2\x98\xBA\xE2\x99\xAA,1:2/3,0,2,,510\r\n");
}

}  // namespace
}  // namespace exporter
