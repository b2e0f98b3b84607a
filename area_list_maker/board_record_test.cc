#include "area_list_maker/board_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace area_list_maker {
namespace {

struct NameCase {
  uint8_t LengthByte;
  std::string Stored;  // bytes after the length byte (the rest of the record is 'x')
  std::string Expected;
};

std::array<uint8_t, kBoardRecordSize> MakeRecord(const NameCase& c) {
  std::array<uint8_t, kBoardRecordSize> record;
  record.fill('x');
  record[0] = c.LengthByte;
  for (size_t i = 0; i < c.Stored.size() && i + 1 < record.size(); ++i) {
    record[i + 1] = static_cast<uint8_t>(c.Stored[i]);
  }
  return record;
}

TEST(BoardRecordTest, NameFollowsTheLengthByte) {
  const NameCase cases[] = {
      {0, "General Chat", ""},  // not in use, whatever follows
      {12, "General Chat", "General Chat"},
      {5, "Sysop Only", "Sysop"},  // the length byte decides
      {3, "   ", "   "},
      {127, std::string(127, 'n'), std::string(127, 'n')},
      // A length byte past the record's end takes the rest of the record, never more.
      {128, std::string(127, 'n'), std::string(127, 'n')},
      {255, std::string(127, 'n'), std::string(127, 'n')},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE("length byte " + std::to_string(c.LengthByte) + ", stored " + c.Stored);
    EXPECT_EQ(DecodeBoardName(MakeRecord(c)), c.Expected);
  }
}

TEST(BoardRecordTest, NameKeepsEveryByteUnchanged) {
  std::array<uint8_t, kBoardRecordSize> record{};
  const uint8_t name[] = {0x84, 0x00, '\r', 0xFF};
  record[0] = sizeof name;
  std::copy(std::begin(name), std::end(name), record.begin() + 1);
  EXPECT_EQ(DecodeBoardName(record), std::string("\x84\0\r\xFF", 4));
}

struct LineCase {
  int Board;
  std::string Name;
  std::string Expected;
};

TEST(BoardRecordTest, AreaLineRightAlignsTheNumberAndJoinsTheName) {
  const LineCase cases[] = {
      {1, "General Chat", "  1 General_Chat"},
      {7, "Sysop Only", "  7 Sysop_Only"},
      {45, "Local", " 45 Local"},
      {200, "Netmail", "200 Netmail"},
      {3, "   ", "  3 ___"},
      {9, " a  b ", "  9 _a__b_"},
      {12, "dashes-and_underscores_kept", " 12 dashes-and_underscores_kept"},
      // A control byte would split the line (CR, LF), end the list (Ctrl-Z) or reach the
      // reader as something else; every one of 0 to 31 and 127 becomes "_", while the
      // code page's letters above 127 stay.
      {4, "Net\r\nmail", "  4 Net__mail"},
      {5, "Local\x1a", "  5 Local_"},
      {6, std::string("A\0B\tC\x1f\x7f", 7), "  6 A_B_C__"},
      {8, "Caf\x82 \xff\x80", "  8 Caf\x82_\xff\x80"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Board) + " " + c.Name);
    EXPECT_EQ(AreaLineText(c.Board, c.Name), c.Expected);
  }
}

TEST(BoardRecordTest, TitleLineIsThreeBlanksAndTheBoardName) {
  EXPECT_EQ(AreaListTitleLine("Real Board Test"), "   Real Board Test");
  EXPECT_EQ(AreaListTitleLine(""), "   ");
}

}  // namespace
}  // namespace area_list_maker
