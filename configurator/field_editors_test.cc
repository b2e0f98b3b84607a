// The field editors driven by key scripts on the in-memory console.
#include "configurator/field_editors.h"

#include <gtest/gtest.h>

#include <string>

#include "configurator/test_keys.h"
#include "console/console.h"
#include "console/console_testing.h"

namespace cfg {
namespace {

using namespace cfg::keys;

// Runs the two line editors on an in-memory console with scripted keys, and compares the returned
// value and exit code with the cells left on the screen. Each run first loads its keys and then
// places the cursor, because an editor opens its field wherever the cursor stands. The table cases
// put a "Z" behind their keys and read it back afterwards, which proves that the editor stopped at
// the key that left the field. The single tests after the tables cover the opening picture, cursor
// shape, colours, prompt, an overlong value and the end of input.
constexpr int kX = 10;
constexpr int kY = 5;
// Column 40 lies clear of the widest field used here: 25 places from column 10 end at column 34,
// and the cursor goes no further than 35.
constexpr int kMarkColumn = 40;  // a text behind the field shows whether the row was cleared

// The cells of row kY from kX, with the shade shown as '#'.
std::string Shown(int width) {
  // Screen columns count from 1 and string positions from 0, so column 10 is position 9.
  std::string row = con::RowText(kY).substr(kX - 1, static_cast<size_t>(width));
  for (char& c : row) {
    // Both sides are plain char, so the shade 0xB0 compares equal whether char is signed or not.
    if (c == kShade) c = '#';
  }
  return row;
}

// Gives the cells expected after leaving by a key: LeaveByKey clears the row before it writes the
// text, so blanks and not shade follow it. A text longer than the width would be cut.
std::string Pad(std::string text, int width) {
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

// The last GotoXY has to stay last: writing the mark moves the cursor, and OpenField takes X and Y
// of the field from the cursor's position.
void StartField(const std::string& keys) {
  con::StartMemory(keys);
  con::SetTextAttr(0x1E);
  con::GotoXY(kMarkColumn, kY);
  con::Write("MARK");
  con::GotoXY(kX, kY);
}

// One run of EditText. MaxLen is also the number of cells compared, so Field must be exactly
// MaxLen characters long.
struct TextCase {
  const char* Name;
  std::string Value;
  int MaxLen;
  std::string Keys;
  std::string Result;
  uint8_t Exit;
  std::string Field;  // the field's cells afterwards ('#' for the shade)
  bool RowCleared;    // leaving by a key clears the rest of the row; filling does not
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages; without it the struct would appear as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.Name; }

class EditTextTable : public testing::TestWithParam<TextCase> {};

TEST_P(EditTextTable, ReturnsTextExitCodeAndShowsField) {
  const TextCase& c = GetParam();
  StartField(c.Keys + "Z");  // "Z" must be left unread
  // 99 is none of the exit codes, so an editor that returned without setting one would be noticed.
  uint8_t exitCode = 99;
  std::string result = EditText(c.Value, c.MaxLen, exitCode);
  EXPECT_EQ(result, c.Result);
  EXPECT_LE(result.size(), static_cast<size_t>(c.MaxLen)) << "longer than the field";
  EXPECT_EQ(exitCode, c.Exit);
  EXPECT_EQ(Shown(c.MaxLen), c.Field);
  EXPECT_EQ(con::RowText(kY).substr(kMarkColumn - 1, 4), c.RowCleared ? "    " : "MARK");
  EXPECT_EQ(con::ReadKey(), 'Z') << "the editor read past the key that left the field";
}

// As many letters as the widest field has places, so typing the last one fills the field.
const std::string k25 = "abcdefghijklmnopqrstuvwxy";

// In the first case D turns the value into one blank and is inserted before it, giving "D " until
// Enter trims it; the Esc case shows that blank on the screen. Filling needs no Enter, as the 25th
// letter moves Pos from 25 to 26. End on a full text leaves the same way, with Pos going from 1 to
// 6, but the mark is gone because MoveToEnd clears the row. With "A" in a field of one place Pos
// opens at 2 and stays there through Right and End, so Enter is still needed.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditTextTable,
    testing::Values(
        TextCase{"FirstCharacterTypesAfresh", "C:\\RA", 25, "D" + kEnter, "D", 0, Pad("D", 25),
                 true},
        TextCase{"FirstMoveKeepsText", "C:\\RA", 25, kLeft + "D" + kEnter, "C:\\RDA", 0,
                 Pad("C:\\RDA", 25), true},
        TextCase{"FillingLeavesAtOnce", "", 25, k25, k25, 0, k25, false},
        TextCase{"FillingKeepsTrailingBlanks", "", 5, "AB   ", "AB   ", 0, "AB   ", false},
        TextCase{"EnterRemovesTrailingBlanks", "", 25, "AB  " + kEnter, "AB", 0, Pad("AB", 25),
                 true},
        TextCase{"EscQuitsWithEmptyTextAndRedrawsNothing", "HELLO", 25, "X" + kEsc, "", 27,
                 "X " + std::string(23, '#'), false},
        TextCase{"RightOnEmptyFieldAddsBlanks", "", 25, kRight + "X" + kEnter, " X", 0,
                 Pad(" X", 25), true},
        TextCase{"RightBehindTextAddsBlanks", "AB", 25, kRight + "X" + kEnter, "AB X", 0,
                 Pad("AB X", 25), true},
        TextCase{"OverwriteAtEndGrows", "AB", 25, kIns + kEnd + "CD" + kEnter, "ABCD", 0,
                 Pad("ABCD", 25), true},
        TextCase{"OverwriteReplaces", "Hello", 25, kIns + kHome + "J" + kEnter, "Jello", 0,
                 Pad("Jello", 25), true},
        TextCase{"HomeThenInsert", "Hello", 25, kHome + "X" + kEnter, "XHello", 0,
                 Pad("XHello", 25), true},
        TextCase{"InsertPushesLastCharacterOut", "ABCDE", 5, kHome + "X" + kEnter, "XABCD", 0,
                 "XABCD", true},
        TextCase{"DelAtStart", "Hello", 25, kHome + kDel + kEnter, "ello", 0, Pad("ello", 25),
                 true},
        TextCase{"DelBehindTextDoesNothing", "Hello", 25, kDel + kEnter, "Hello", 0,
                 Pad("Hello", 25), true},
        TextCase{"BackspaceAtEnd", "Hello", 25, kBackspace + kEnter, "Hell", 0, Pad("Hell", 25),
                 true},
        TextCase{"BackspaceInMiddle", "Hello", 25, kLeft + kLeft + kBackspace + kEnter, "Helo", 0,
                 Pad("Helo", 25), true},
        TextCase{"BackspaceAtStartDoesNothing", "Hello", 25, kHome + kBackspace + kEnter, "Hello",
                 0, Pad("Hello", 25), true},
        TextCase{"EndAfterHomeAppends", "Hello", 25, kHome + kEnd + "!" + kEnter, "Hello!", 0,
                 Pad("Hello!", 25), true},
        TextCase{"ControlCharacterIsNoFreshStart", "Hi", 25, std::string("\x01") + kEnter, "Hi\x01",
                 0, Pad("Hi\x01", 25), true},
        TextCase{"RightStopsAtLastPlace", "", 3, kRight + kRight + kRight + "X", "  X", 0, "  X",
                 false},
        TextCase{"EndOnFullTextLeaves", "ABCDE", 5, kHome + kEnd, "ABCDE", 0, "ABCDE", true},
        // Behind a full text the cursor stands beyond the field: Right adds no blank there.
        TextCase{"RightBehindFullTextThenEnd", "A", 1, kRight + kEnd + kEnter, "A", 0, "A", true},
        TextCase{"RightBehindFullTextThenEndLonger", "AB", 2, kRight + kEnd + kEnter, "AB", 0, "AB",
                 true},
        TextCase{"RightRightOnOnePlaceField", "", 1, kRight + kRight + "X", "X", 0, "X", false},
        TextCase{"RightBehindFullTextThenInsertAtHome", "AB", 2, kRight + kHome + "X" + kEnter,
                 "XA", 0, "XA", true},
        TextCase{"UpLeaves", "Hi ", 25, kUp, "Hi", 1, Pad("Hi", 25), true},
        TextCase{"PgUpLeaves", "Hi", 25, kPgUp, "Hi", 3, Pad("Hi", 25), true},
        TextCase{"DownLeaves", "Hi", 25, kDown, "Hi", 0, Pad("Hi", 25), true},
        TextCase{"PgDnLeaves", "Hi", 25, kPgDn, "Hi", 4, Pad("Hi", 25), true},
        TextCase{"TabLeaves", "Hi", 25, kTab, "Hi", 0, Pad("Hi", 25), true},
        TextCase{"F10Leaves", "Hi", 25, kF10, "Hi", 6, Pad("Hi", 25), true}),
    [](const testing::TestParamInfo<TextCase>& caseInfo) {
      // GoogleTest accepts only unique names of ASCII letters and digits here, so a new case needs
      // a Name without blanks or punctuation.
      return std::string(caseInfo.param.Name);
    });

TEST(EditText, OpensWithShadeAndCursorBehindText) {
  StartField(kEsc);
  uint8_t exitCode = 0;
  EditText("AB", 6, exitCode);  // Esc redraws nothing, so the opening state stays
  EXPECT_EQ(Shown(6), "AB####");
  EXPECT_EQ(con::CellAt(kX, kY).Attr, 0x1E);
  // Behind "AB" Pos is 3, which puts the cursor at column 10 + 3 - 1 = 12.
  EXPECT_EQ(con::WhereX(), kX + 2);
}

TEST(EditText, CursorShapeFollowsInsertMode) {
  uint8_t exitCode = 0;
  StartField(kEnter);
  // A shape that neither mode uses, so 8 and 9 afterwards can only have been set by EditText.
  con::SetCursorShape(6, 7);
  EditText("", 25, exitCode);
  EXPECT_EQ(con::CurrentCursorShape().Top, 8);
  EXPECT_EQ(con::CurrentCursorShape().Bottom, 9);

  StartField(kIns + kEnter);
  EditText("", 25, exitCode);
  EXPECT_EQ(con::CurrentCursorShape().Top, 5);
  EXPECT_EQ(con::CurrentCursorShape().Bottom, 9);

  StartField(kIns + kIns + kEnter);
  EditText("", 25, exitCode);
  EXPECT_EQ(con::CurrentCursorShape().Top, 8);
}

// The end of piped input leaves like Esc but with its own code, so that the form can end
// without writing anything more; the field stays as the last key left it.
TEST(EditText, EndOfInputLeavesWithoutRedrawing) {
  // No leaving key and no "Z" follow, since the script has to run out inside the editor. The X
  // replaces "Hello" by "X " over a fresh shade of six cells, which leaves four of them shaded.
  StartField("X");
  uint8_t exitCode = 0;
  EXPECT_EQ(EditText("Hello", 6, exitCode), "");
  EXPECT_EQ(exitCode, kInputEnded);
  EXPECT_EQ(Shown(6), "X ####");
}

// The cut text fills the field, so Pos opens at 5, beyond MaxLen. That alone does not leave:
// EditText tests Pos after a handled key and only if it changed, so Enter is what ends this run.
TEST(EditText, LongValueIsCutToField) {
  StartField(kEnter);
  uint8_t exitCode = 0;
  EXPECT_EQ(EditText("ABCDEFGH", 4, exitCode), "ABCD");
}

// One run of EditNumber. Value may lie outside Min and Max, as the case with 0 below a minimum of
// 1 does. Six cells are one more than the five digits of 32767 need.
struct NumberCase {
  const char* Name;
  int16_t Value;
  int Min, Max;
  std::string Keys;
  int16_t Result;
  uint8_t Exit;
  std::string Field;  // the six cells from the field's start
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.Name; }

class EditNumberTable : public testing::TestWithParam<NumberCase> {};

TEST_P(EditNumberTable, ReturnsValueExitCodeAndShowsField) {
  const NumberCase& c = GetParam();
  StartField(c.Keys + "Z");
  uint8_t exitCode = 99;
  // With an empty prompt the number's field begins at kX itself, where Shown starts reading.
  int16_t result = EditNumber("", c.Value, c.Min, c.Max, exitCode);
  EXPECT_EQ(result, c.Result);
  EXPECT_EQ(exitCode, c.Exit);
  EXPECT_EQ(Shown(6), c.Field);
  EXPECT_EQ(con::TextAttr(), 0x1E);
  EXPECT_EQ(con::ReadKey(), 'Z') << "the editor read past the key that left the field";
}

// An entry above Max gives the old value back and one below Min gives 0: with 1 to 12, "13"
// returns 7 and "-5" returns 0. The long entries guard against narrow arithmetic: 65537 cut to
// sixteen bits would be 1 and pass as valid, and the longest run of nines does not fit into 64
// bits. "0000000009" returns 9 while the typed zeros stay in the field, so an accepted entry is
// not rewritten. Left, which moves the cursor in a text field, leaves a number field with code 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditNumberTable,
    testing::Values(
        NumberCase{"EntryAboveMaxIsDiscarded", 7, 1, 12, "13" + kEnter, 7, 0, "7     "},
        NumberCase{"EntryAtMax", 7, 1, 12, "12" + kEnter, 12, 0, "12    "},
        NumberCase{"NegativeBelowMinGivesZero", 7, 1, 12, "-5" + kEnter, 0, 0, "0     "},
        NumberCase{"LoneMinusGivesZero", 7, 1, 12, "-" + kEnter, 0, 0, "0     "},
        NumberCase{"EscUndoesAndMovesOn", 1992, 1900, 2099, "20" + kEsc, 1992, 0, "1992  "},
        NumberCase{"ZeroBelowMinShownAsZero", 0, 1, 12, kEnter, 0, 0, "0     "},
        NumberCase{"PgDnAccepts", 7, 1, 12, "5" + kPgDn, 5, 4, "5     "},
        NumberCase{"F10WithNothingTyped", 7, 1, 12, kF10, 7, 6, "7     "},
        NumberCase{"UpAccepts", 7, 1, 12, "3" + kUp, 3, 1, "3     "},
        NumberCase{"PgUpAccepts", 7, 1, 12, "3" + kPgUp, 3, 3, "3     "},
        NumberCase{"DownAccepts", 7, 1, 12, "3" + kDown, 3, 0, "3     "},
        NumberCase{"OtherExtendedKeyAccepts", 7, 1, 12, "3" + kLeft, 3, 0, "3     "},
        NumberCase{"TabAccepts", 7, 1, 12, "3" + kTab, 3, 0, "3     "},
        NumberCase{"FifthDigitAboveMaxDiscards", 3, 1, 32000, "40000" + kEnter, 3, 0, "3     "},
        NumberCase{"SixteenBitWrapCannotSneakPastMax", 3, 1, 32767, "65537" + kEnter, 3, 0,
                   "3     "},
        NumberCase{"HugeNegativeEntryClampsAndFailsMin", 3, 1, 32000,
                   "-99999999999999999999" + kEnter, 0, 0, "0     "},
        NumberCase{"HugeNegativeEntryWithMinZero", 3, 0, 32000, "-99999999999" + kEnter, 0, 0,
                   "0     "},
        NumberCase{"LeadingZerosAreOneNumber", 7, 1, 12, "0000000009" + kEnter, 9, 0, "000000"},
        NumberCase{"BackspaceEmptiesEntry", 7, 1, 12, "1" + kBackspace + kUp, 7, 1, "7     "},
        NumberCase{"BackspaceRemovesLastDigit", 7, 1, 32000, "123" + kBackspace + kEnter, 12, 0,
                   "12    "},
        NumberCase{"LetterOnEmptyEntryKeepsStart", 7, 1, 12, "x" + kEnter, 7, 0, "7     "},
        NumberCase{"YearBelowRangeGivesZero", 1992, 1900, 2099, "1899" + kEnter, 0, 0, "0     "},
        NumberCase{"YearUpTo2099", 1992, 1900, 2099, "2099" + kEnter, 2099, 0, "2099  "},
        NumberCase{"Year2100IsAboveRange", 1992, 1900, 2099, "2100" + kEnter, 1992, 0, "1992  "},
        NumberCase{"DayBeyondMonth", 1, 1, 32000, "400" + kEnter, 400, 0, "400   "}),
    [](const testing::TestParamInfo<NumberCase>& caseInfo) {
      return std::string(caseInfo.param.Name);
    });

TEST(EditNumber, EndOfInputLeavesWithoutRedrawing) {
  StartField("3");
  uint8_t exitCode = 0;
  // The typed 3 is dropped and the starting value 7 comes back, although the 3 is still on the
  // screen.
  EXPECT_EQ(EditNumber("", 7, 1, 12, exitCode), 7);
  EXPECT_EQ(exitCode, kInputEnded);
  EXPECT_EQ(Shown(6), "3     ");
}

// The opening picture, left as it is by the end of the input: the value in white, or
// the shade for 0; the cursor at the field's start and the foreground yellow again.
TEST(EditNumber, OpensWithValueInWhiteOrShadeForZero) {
  // Both values lie outside 1 to 12, so the opening picture must not depend on the range.
  for (int16_t value : {int16_t{1992}, int16_t{0}}) {
    SCOPED_TRACE(value);
    StartField("");
    uint8_t exitCode = 0;
    EditNumber("", value, 1, 12, exitCode);
    // The shade for 0 covers five cells; the sixth stays blank.
    EXPECT_EQ(Shown(6), value == 0 ? "##### " : "1992  ");
    EXPECT_EQ(con::CellAt(kX, kY).Attr, 0x1F);
    EXPECT_EQ(con::WhereX(), kX);
    EXPECT_EQ(con::TextAttr(), 0x1E);
  }
}

// The prompt takes six cells, so the number begins at column 16. The cell checked for its colour
// at column 10 belongs to the prompt.
TEST(EditNumber, PromptComesFirstAndFieldFollowsIt) {
  StartField("4" + kEnter);
  uint8_t exitCode = 0;
  EXPECT_EQ(EditNumber("Month ", 7, 1, 12, exitCode), 4);
  EXPECT_EQ(Shown(8), "Month 4 ");
  EXPECT_EQ(con::CellAt(kX, kY).Attr, 0x1E);
}

TEST(EditNumber, ForegroundYellowOnCurrentBackground) {
  StartField("5" + kEnter);
  // This has to follow StartField, which sets 0x1E itself. The high digit is the background and
  // the low one the foreground, so 0x47 must become 0x4E: background 4 kept, foreground changed to
  // yellow.
  con::SetTextAttr(0x47);
  uint8_t exitCode = 0;
  EditNumber("", 7, 1, 12, exitCode);
  EXPECT_EQ(con::TextAttr(), 0x4E);
  EXPECT_EQ(con::CellAt(kX, kY).Attr, 0x4E);
}

}  // namespace
}  // namespace cfg
