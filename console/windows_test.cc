// Framed windows over the memory backend's screen.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/console_testing.h"

namespace con {
namespace {

WindowSpec SaveWindowSpec(bool restore) {
  WindowSpec look;
  look.X1 = 10, look.Y1 = 9, look.X2 = 65, look.Y2 = 13;
  look.Frame = FrameStyle::Double;
  look.BorderAttr = 0x2E, look.BodyAttr = 0x2F, look.TitleAttr = 0x2D, look.IconAttr = 0x2E;
  look.Title = " Title ";
  look.RestoreOnClose = restore;
  return look;
}

// A screen with something different in every cell, to see what a window changes.
void PaintBackground() {
  for (int row = 1; row <= kRows; ++row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
      text += static_cast<char>('A' + (row * 7 + column) % 26);
    }
    PutTextAt(1, row, static_cast<uint8_t>(row), text);
  }
}

TEST(Windows, OpenDrawsFrameTitleAndBlankInterior) {
  StartMemory();
  PaintBackground();
  std::string before = ScreenText();
  OpenWindow(SaveWindowSpec(true));
  EXPECT_EQ(CellAt(10, 9).Char, 0xC9);
  EXPECT_EQ(CellAt(65, 9).Char, 0xBB);
  EXPECT_EQ(CellAt(10, 13).Char, 0xC8);
  EXPECT_EQ(CellAt(65, 13).Char, 0xBC);
  EXPECT_EQ(CellAt(11, 13).Char, 0xCD);
  EXPECT_EQ(CellAt(10, 11).Char, 0xBA);
  EXPECT_EQ(CellAt(10, 11).Attr, 0x2E);
  std::string top = RowText(9).substr(9, 56);
  size_t title = top.find(" Title ");
  ASSERT_NE(title, std::string::npos);
  EXPECT_EQ(CellAt(10 + static_cast<int>(title), 9).Attr, 0x2D);
  for (int row = 10; row <= 12; ++row) {
    EXPECT_EQ(RowText(row).substr(10, 54), std::string(54, ' '));
    EXPECT_EQ(CellAt(11, row).Attr, 0x2F);
    EXPECT_EQ(CellAt(64, row).Attr, 0x2F);
    EXPECT_EQ(RowText(row).substr(0, 9), before.substr(static_cast<size_t>(row - 1) * 81, 9));
  }
  EXPECT_EQ(RowText(8), before.substr(7 * 81, 80));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST(Windows, PositionsCountFromTheInteriorAndOutputStaysInside) {
  StartMemory();
  OpenWindow(SaveWindowSpec(true));
  PutMarkedText(15, 2, 0x2F, 0x2E, "Save New Data? ~Y~ / ~N~ ");
  EXPECT_EQ(RowText(11).substr(24, 20), "Save New Data? Y / N");
  EXPECT_EQ(CellAt(40, 11).Attr, 0x2F);  // the Y
  GotoXY(54, 3);
  Write("xyz");  // wraps within the interior, then scrolls it
  EXPECT_EQ(CellAt(65, 12).Char, 0xBA) << "the frame is not written over";
  EXPECT_EQ(RowText(12).substr(10, 2), "yz");
  EXPECT_EQ(CellAt(64, 11).Char, 'x') << "the interior scrolled up by one";
  EXPECT_EQ(CellAt(11, 9).Char, 0xCD) << "the top frame did not scroll";
}

TEST(Windows, CloseWithRestorePutsBackScreenWindowCursorAndShape) {
  StartMemory();
  PaintBackground();
  SetWindow(1, 1, 80, 20);
  GotoXY(7, 3);
  SetCursorShape(6, 7);
  std::string screen = ScreenText();
  std::string attrs = AttrMap();
  OpenWindow(SaveWindowSpec(true));
  SetCursorShape(8, 9);
  Write("inside");
  WindowSpec inner = SaveWindowSpec(true);
  inner.X1 = 30, inner.Y1 = 5, inner.X2 = 50, inner.Y2 = 20;
  inner.Frame = FrameStyle::Single;
  OpenWindow(inner);
  EXPECT_EQ(CellAt(30, 5).Char, 0xDA);
  CloseWindow();
  EXPECT_EQ(RowText(10).substr(10, 6), "inside")
      << "the inner window's close restores the outer one";
  EXPECT_EQ(CurrentCursorShape().Top, 8);
  CloseWindow();
  EXPECT_EQ(ScreenText(), screen);
  EXPECT_EQ(AttrMap(), attrs);
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(WhereY(), 3);
  EXPECT_EQ(CurrentCursorShape().Top, 6);
  EXPECT_EQ(CurrentCursorShape().Bottom, 7);
  GotoXY(1, 20);
  WriteLn("x");  // the output area of before the window: rows 1 to 20 scroll
  EXPECT_EQ(CellAt(1, 19).Char, 'x');
  EXPECT_EQ(RowText(21), screen.substr(20 * 81, 80));
}

TEST(Windows, CloseWithoutRestoreLeavesItShownAndOutputConfined) {
  StartMemory();
  WindowSpec closing = SaveWindowSpec(false);
  closing.Y1 = 7, closing.Y2 = 14;
  OpenWindow(closing);
  PutMarkedText(5, 2, 0x4F, 0x4E, "Thank you");
  std::string shown = ScreenText();
  CloseWindow();
  EXPECT_EQ(ScreenText(), shown);
  GotoXY(1, 1);
  Write("abc");
  EXPECT_EQ(RowText(8).substr(10, 3), "abc");
  ResetWindow();
  GotoXY(30, 20);
  Write(" Have a good 'un ");
  EXPECT_EQ(RowText(20).substr(29, 17), " Have a good 'un ");
  CloseWindow();  // no window left: nothing happens
  EXPECT_EQ(RowText(8).substr(10, 3), "abc");
}

TEST(Windows, WindowPartlyOffTheScreenIsClipped) {
  StartMemory();
  WindowSpec look = SaveWindowSpec(true);
  look.X1 = 70, look.Y1 = 22, look.X2 = 95, look.Y2 = 30;
  OpenWindow(look);
  EXPECT_EQ(CellAt(70, 22).Char, 0xC9);
  EXPECT_EQ(CellAt(80, 25).Char, 0xBC);
  CloseWindow();
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(RowText(row), std::string(80, ' '));
}

}  // namespace
}  // namespace con
