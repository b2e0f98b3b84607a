// The screen model through the console's operations, on the memory backend.
#include "console/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "console/console_testing.h"

namespace con {
namespace {

std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(Console, StartsBlankWithCursorHomeAndGreyOnBlack) {
  StartMemory();
  EXPECT_EQ(ScreenText().size(), 25u * 81u - 1u);
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(RowText(row), std::string(80, ' '));
  EXPECT_EQ(CellAt(80, 25).Attr, 0x07);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  EXPECT_EQ(TextAttr(), 0x07);
}

TEST(Console, TeletypeActsOnControlBytesAndShowsEveryOtherByte) {
  StartMemory();
  SetTextAttr(0x1E);
  Write("ab\x08X\rY\x07");
  EXPECT_EQ(Trimmed(RowText(1)), "YX");
  EXPECT_EQ(WhereX(), 2);
  Write("\n");
  EXPECT_EQ(WhereX(), 2) << "a line feed keeps the column";
  EXPECT_EQ(WhereY(), 2);
  Write(std::string("\x01\x1b\x7f\x00\xb1", 5));
  EXPECT_EQ(RowText(2).substr(1, 5), std::string("\x01\x1b\x7f\x00\xb1", 5));
  EXPECT_EQ(CellAt(2, 2).Attr, 0x1E);
  EXPECT_EQ(CellAt(1, 1).Attr, 0x1E);
  EXPECT_EQ(CellAt(3, 1).Attr, 0x07);
}

TEST(Console, WritingTheLastColumnWrapsAndTheBottomRowScrolls) {
  StartMemory();
  GotoXY(79, 1);
  Write("ABC");
  EXPECT_EQ(CellAt(80, 1).Char, 'B');
  EXPECT_EQ(CellAt(1, 2).Char, 'C');
  GotoXY(1, 25);
  SetTextAttr(0x4F);
  WriteLn("last");
  EXPECT_EQ(Trimmed(RowText(24)), "last");
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(CellAt(40, 25).Attr, 0x4F) << "the new row is blank in the current attribute";
  EXPECT_EQ(CellAt(1, 1).Char, 'C') << "every row moved up by one";
  EXPECT_EQ(CellAt(80, 1).Char, ' ');
  EXPECT_EQ(WhereY(), 25);
}

TEST(Console, OutputWindowClipsScrollsAndCountsPositionsFromItsCorner) {
  StartMemory();
  FillScreen('.', 0x07);
  SetWindow(11, 6, 20, 8);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  Write("0123456789abc");  // ten columns wide: wraps inside the window
  EXPECT_EQ(RowText(6).substr(10, 10), "0123456789");
  EXPECT_EQ(RowText(7).substr(10, 3), "abc");
  EXPECT_EQ(CellAt(21, 6).Char, '.');
  EXPECT_EQ(CellAt(10, 7).Char, '.');
  GotoXY(1, 3);
  WriteLn("bottom");
  // Only the window scrolled: its first row now holds what was its second.
  EXPECT_EQ(RowText(6).substr(10, 10), "abc.......");
  EXPECT_EQ(RowText(7).substr(10, 10), "bottom....");
  EXPECT_EQ(RowText(8).substr(10, 10), std::string(10, ' '));
  EXPECT_EQ(RowText(5), std::string(80, '.'));
  EXPECT_EQ(RowText(9), std::string(80, '.'));
  GotoXY(11, 1);  // off the window: ignored
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 3);
  GotoXY(4, 2);
  ClrEol();
  EXPECT_EQ(RowText(7).substr(10, 11), "bot       .");
  PutTextAt(8, 1, 0x70, "XYZW");  // the kit clips at the window too
  EXPECT_EQ(RowText(6).substr(17, 4), "XYZ.");
  EXPECT_EQ(WhereX(), 4) << "a kit write does not move the cursor";
  ClrScr();
  EXPECT_EQ(RowText(6).substr(9, 12), "." + std::string(10, ' ') + ".");
  ResetWindow();
  GotoXY(80, 25);
  EXPECT_EQ(WhereX(), 80);
}

// Positions far off the screen, as a damaged value might give them: nothing is drawn,
// the cursor stays, and no sum of positions overflows (the sanitizer build checks).
TEST(Console, PositionsFarOffTheWindowAreIgnored) {
  struct Case {
    int Column, Row;
  } const cases[] = {
      {INT_MAX, 1}, {1, INT_MAX}, {INT_MAX - 1, INT_MAX - 1}, {INT_MIN, 1}, {1, INT_MIN}, {0, 0},
  };
  for (bool inWindow : {false, true}) {
    StartMemory();
    if (inWindow) SetWindow(11, 6, 20, 8);
    GotoXY(2, 2);
    std::string screen = ScreenText();
    for (const Case& c : cases) {
      GotoXY(c.Column, c.Row);
      PutTextAt(c.Column, c.Row, 0x4F, "abc");
      PutMarkedText(c.Column, c.Row, 0x4F, 0x4E, "a~b~c");
      EXPECT_EQ(WhereX(), 2) << c.Column << "," << c.Row;
      EXPECT_EQ(WhereY(), 2) << c.Column << "," << c.Row;
    }
    EXPECT_EQ(ScreenText(), screen);
  }
}

TEST(Console, MarkedWriteSwitchesAttributesAndHidesTheMarks) {
  StartMemory();
  PutMarkedText(16, 4, 0x4F, 0x4E, "Create New File? ~Y~ / ~N~ ");
  EXPECT_EQ(RowText(4).substr(15, 25), "Create New File? Y / N   ");
  EXPECT_EQ(CellAt(16, 4).Attr, 0x4E);
  EXPECT_EQ(CellAt(33, 4).Attr, 0x4F);  // the Y
  EXPECT_EQ(CellAt(34, 4).Attr, 0x4E);
  EXPECT_EQ(CellAt(37, 4).Attr, 0x4F);  // the N
  EXPECT_EQ(CellAt(38, 4).Attr, 0x4E);
  EXPECT_EQ(CellAt(39, 4).Attr, 0x07) << "nothing past the text";
  PutMarkedText(1, 1, 0x20, 0x2F, "~~~");
  EXPECT_EQ(CellAt(1, 1).Char, ' ');
  EXPECT_EQ(CellAt(1, 1).Attr, 0x07) << "marks alone write nothing";
}

TEST(Console, CursorShapeAndMapOfAttributes) {
  StartMemory();
  EXPECT_EQ(CurrentCursorShape().Top, 6);
  SetCursorShape(8, 9);
  EXPECT_EQ(CurrentCursorShape().Top, 8);
  EXPECT_EQ(CurrentCursorShape().Bottom, 9);
  PutTextAt(80, 25, 0x1E, "xy");
  std::string map = AttrMap();
  ASSERT_EQ(map.size(), 25u * 161u - 1u);
  EXPECT_EQ(map.substr(map.size() - 4), "071E");
  EXPECT_EQ(CellAt(0, 1).Char, ' ') << "off-screen reads are blank, not a crash";
}

TEST(Console, KeysFromTheScriptThenEndOfInput) {
  StartMemory("a\x1b[A\x1b");
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_EQ(ReadKey(), kEndOfInput);
  FeedKeys("\r");
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_EQ(ReadKey(), kEndOfInput);
}

// A row rewritten again and again, held by the console, leaves the model, the cursor and
// the plain lines as writing each state at once does: counters that grow, a text that
// gets shorter (the longer one's tail stays on screen), a row elsewhere, an attribute
// change and a query in between, and the console's end.
TEST(Console, RewrittenRowEndsAsEachRewriteDoneAtOnce) {
  using Step = std::function<void(bool held)>;
  const auto rewrite = [](int column, int row, std::string text) {
    return Step([=](bool held) {
      if (held) {
        RewriteRow(column, row, text);
      } else {
        GotoXY(column, row);
        WriteLn(text);
      }
    });
  };
  std::vector<Step> steps;
  for (int count = 1; count <= 120; ++count)
    steps.push_back(rewrite(1, 19, "Area 7 Number of posters = " + std::to_string(count)));
  steps.push_back(rewrite(1, 19, "Area 7"));
  steps.push_back([](bool) { SetTextAttr(0x1E); });
  steps.push_back(rewrite(3, 19, "x"));
  steps.push_back(rewrite(1, 21, "elsewhere"));
  steps.push_back([](bool) { EXPECT_EQ(WhereY(), 22); });
  steps.push_back(rewrite(1, 21, "elsewhere again"));
  for (BackendKind kind : {BackendKind::Memory, BackendKind::Plain, BackendKind::Terminal}) {
    std::string screen[2], attrs[2], sent[2];
    int x[2] = {0, 0}, y[2] = {0, 0};
    for (int held = 0; held < 2; ++held) {
      StartCapture(kind);
      for (const Step& step : steps) step(held == 1);
      x[held] = WhereX();
      y[held] = WhereY();
      screen[held] = ScreenText();
      attrs[held] = AttrMap();
      Finish();
      sent[held] = TakeCapturedOutput();
    }
    const int k = static_cast<int>(kind);
    EXPECT_EQ(screen[1], screen[0]) << k;
    EXPECT_EQ(attrs[1], attrs[0]) << k;
    EXPECT_EQ(x[1], x[0]) << k;
    EXPECT_EQ(y[1], y[0]) << k;
    // The terminal draws the held row fewer times; the lines of a log are the same.
    if (kind == BackendKind::Plain) {
      EXPECT_EQ(sent[1], sent[0]);
    }
  }
}

}  // namespace
}  // namespace con
