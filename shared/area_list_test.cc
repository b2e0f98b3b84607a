/*
 * Feeds area list text from memory through the parser and compares the entries that come out, then
 * checks the number word rules on their own and the stop on a bad word. Parse turns a string into
 * a reader and Describe flattens the result, so a table row can hold a whole file and its expected
 * entries as two strings. The default capacity equals the area table's size, which leaves the
 * limit out of play except where a test sets out to reach it.
 */
#include "shared/area_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/text_file.h"
#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"

namespace shared {
namespace {

using suite_test::ExpectStop;

std::vector<AreaListItem> Parse(const std::string& text, size_t capacity = 200) {
  dos::TextReader reader =
      dos::TextReader::FromBytes(std::vector<uint8_t>(text.begin(), text.end()));
  return ParseAreaList(reader, capacity);
}

// Kept names hold just letters and digits, so the colon and blank can't be confused with name
// text. No entries give an empty string, and order and duplicates show in the comparison.
std::string Describe(const std::vector<AreaListItem>& items) {
  std::string out;
  for (const AreaListItem& item : items) {
    out += std::to_string(item.BoardNumber) + ":" + item.Name + " ";
  }
  return out;
}

struct ListCase {
  const char* What;
  std::string Text;
  std::string Expected;  // "board:name " per entry
};

// Two header lines that a reader must skip, whatever they hold (even a valid area line).
const std::string kHeader = "   Real Board Test\r\n;\r\n";

TEST(ParseAreaListTest, TakesLinesApartAsTheReaderDoes) {
  // Board numbers are the low byte of the 32-bit pattern: 300 gives 300 - 256 = 44, and -$10 is
  // 0xFFFFFFF0, which gives 240. The name field starts right after the number word, so its
  // separating blank uses up one of the 21 characters: in the row for board 5, that blank and 20
  // underscores fill the field, Xyz is skipped with the rest of the line, and the empty name makes
  // no entry.
  const std::vector<ListCase> cases = {
      {"punctuation dropped", kHeader + "  3 General-Chat #1\r\n", "3:GeneralChat1 "},
      {"name field is 21 characters, name 15", kHeader + "  3 Programming_Languages_Talk\r\n",
       "3:ProgrammingLang "},
      {"letters beyond the 21-character field are never seen",
       kHeader + "5 ____________________Xyz\r\n6 a___________________b\r\n", "6:a "},
      {"area on line 2 is a header", "; list\r\n1 First\r\n2 Second\r\n", "2:Second "},
      {"empty and blank lines passed over",
       kHeader + "\r\n   \r\n1 Alpha\r\n\r\n\t \r\n2 Beta\r\n\r\n", "1:Alpha 2:Beta "},
      {"a line of only a number makes no entry, and its name is not on the next line",
       kHeader + "7\r\n8 Eight\r\n", "8:Eight "},
      {"only punctuation in the name", kHeader + "9 _-.#! ()\r\n10 Ten\r\n", "10:Ten "},
      {"Ctrl-Z ends the file even with bytes after it",
       kHeader + "1 Alpha\r\n\x1a;not a number\r\n2 Beta\r\n", "1:Alpha "},
      {"last line without a line end", kHeader + "1 Alpha\r\n2 Beta", "1:Alpha 2:Beta "},
      {"lone LF and lone CR end lines", "h\nh\n1 Alpha\n2 Beta\r3 Gamma\r\n",
       "1:Alpha 2:Beta 3:Gamma "},
      {"hex and signed numbers",
       kHeader + "$1F a\r\n$ff b\r\n+7 c\r\n-1 d\r\n-$10 e\r\n$FFFFFFFF f\r\n$000000000A g\r\n",
       "31:a 255:b 7:c 255:d 240:e 255:f 10:g "},
      {"low 8 bits of the value",
       kHeader + "256 a\r\n300 b\r\n2147483647 c\r\n-2147483647 d\r\n0 e\r\n",
       "0:a 44:b 255:c 1:d 0:e "},
      {"letter case kept, duplicates kept", kHeader + "1 sysop\r\n1 SYSOP\r\n1 SYSOP\r\n",
       "1:sysop 1:SYSOP 1:SYSOP "},
      {"bytes above 127 and control characters dropped", kHeader + "4 Caf\x82 Bar\x01\xff!\r\n",
       "4:CafBar "},
      {"a tab separates the word", kHeader + "12\tTabbed\r\n", "12:Tabbed "},
      {"filler of control codes before the word", kHeader + "\x01\x02 \t13 X\r\n", "13:X "},
      {"end of file after filler", kHeader + "1 Alpha\r\n   \t ", "1:Alpha "},
      {"no area lines at all", "only one header line", ""},
      {"empty file", "", ""},
  };
  for (const ListCase& c : cases) {
    // The row's description is printed on a mismatch, since the loop runs all rows inside one
    // test.
    EXPECT_EQ(Describe(Parse(c.Text)), c.Expected) << c.What;
  }
}

TEST(ParseAreaListTest, NameTakesOnlyTheFirst15KeptCharacters) {
  std::vector<AreaListItem> items = Parse(kHeader + "1 ab_cd_ef_gh_ij_kl_mn_op\r\n");
  ASSERT_EQ(items.size(), 1u);
  // The field " ab_cd_ef_gh_ij_kl_mn" keeps abcdefghijklmn (14 characters).
  EXPECT_EQ(items[0].Name, "abcdefghijklmn");
  // Here the 15-character limit decides instead of the field width: the blank and 20 letters and
  // digits fill the field exactly, and the name is cut after the H.
  items = Parse(kHeader + "1 A1B2C3D4E5F6G7H8I9J0\r\n");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Name, "A1B2C3D4E5F6G7H");
}

TEST(ParseAreaListTest, FurtherLinesBeyondCapacityAreIgnoredUnread) {
  std::string text = kHeader;
  // One area more than the table holds, so the 201st line is already past the limit. Board 200
  // still fits in the low byte and comes back unchanged.
  for (int k = 1; k <= 201; ++k) text += std::to_string(k) + " Area" + std::to_string(k) + "\r\n";
  text += "; a comment that would stop the run if it were read\r\n";
  // As many as the area table holds.
  dos::TextReader reader =
      dos::TextReader::FromBytes(std::vector<uint8_t>(text.begin(), text.end()));
  std::vector<AreaListItem> items = ReadAreaList(reader);
  ASSERT_EQ(items.size(), 200u);
  EXPECT_EQ(items.front().Name, "Area1");
  EXPECT_EQ(items.back().Name, "Area200");
  EXPECT_EQ(items.back().BoardNumber, 200);
  // A smaller capacity ends the reading just as early, after Area3.
  EXPECT_EQ(Parse(text, 3).size(), 3u);
}

TEST(ParseNumberWordTest, AcceptsWholeNumbersOnly) {
  struct NumberCase {
    const char* Word;
    std::optional<uint32_t> Expected;
  };
  // The limit is checked on the magnitude before the sign is applied, so -2147483648 is refused
  // although 32 bits could hold it, while hex digits may use all 32 bits. Negatives come back in
  // two's complement: -12 is 2^32 - 12, or 0xFFFFFFF4.
  const std::vector<NumberCase> cases = {
      {"0", 0u},
      {"007", 7u},
      {"+12", 12u},
      {"-12", 0xFFFFFFF4u},
      {"2147483647", 2147483647u},
      {"-2147483647", 0x80000001u},
      {"$7fffffff", 0x7FFFFFFFu},
      {"$80000000", 0x80000000u},
      {"$FFFFFFFF", 0xFFFFFFFFu},
      {"-$1", 0xFFFFFFFFu},
      {"$0000000100", 256u},
      {"2147483648", std::nullopt},
      {"-2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"$", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"$G1", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"3,", std::nullopt},
      {"3General", std::nullopt},
      {";", std::nullopt},
      {"+-3", std::nullopt},
      {"$-3", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ParseNumberWord(c.Word), c.Expected) << "word \"" << c.Word << "\"";
  }
}

// The stop's report says which line holds the word and quotes it.
TEST(ParseAreaListDeathTest, WordThatIsNotANumberStopsWith106) {
  // Each pair is an area line and the word its report must quote. A word runs up to the first
  // blank or control code, so "3,General" is quoted whole but "3General Chat" just as far as the
  // blank. The dollar sign is escaped because the word becomes part of a pattern.
  const std::pair<std::string, std::string> lines[] = {
      {"; a comment line after the headers\r\n", ";"},
      {"3,General\r\n", "3,General"},
      {"3General Chat\r\n", "3General"},
      {"2147483648 Big\r\n", "2147483648"},
      {"$100000000 Big\r\n", "\\$100000000"},
  };
  for (const auto& [line, word] : lines) {
    SCOPED_TRACE(line);
    ExpectStop(
        106, [&] { Parse(kHeader + "1 Fine\r\n" + line); },
        suite_test::ErrorsMatching("invalid number in the text at line 4: \"" + word +
                                   "\" is not a whole number"));
  }
  // Line ends of every kind count as lines.
  ExpectStop(
      106, [&] { Parse("head\rhead\n1 A\r\n\n\r2 B\rx C\r\n"); },
      suite_test::ErrorsMatching("at line 7: \"x\""));
}

}  // namespace
}  // namespace shared
