// The screen model itself: cells, cursor, text attribute, output window and cursor
// shape, with the teletype and clearing operations that the console builds on. Plain
// data and functions, so that the backends and the tests can work on a model of their own.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

namespace con {

struct Rect {
  int X1 = 1, Y1 = 1, X2 = kColumns, Y2 = kRows;  // whole-screen corners, inclusive
};

struct Screen {
  std::array<Cell, kColumns * kRows> Cells{};
  int CursorX = 1, CursorY = 1;  // whole-screen position
  uint8_t Attr = 0x07;
  Rect Window;
  CursorShape Shape;
};

// The fresh screen of a start: blanks in 0x07, cursor home, whole-screen window.

Cell& CellRef(Screen& screen, int column, int row);  // whole-screen, must be on it
const Cell& CellRef(const Screen& screen, int column, int row);
bool OnScreen(int column, int row);
// Is a window position (counted from the output window's top left cell) inside it?
bool InWindow(const Screen& screen, int64_t column, int64_t row);

// Fills a rectangle (whole-screen corners, clipped to the screen) with one cell.
void FillRect(Screen& screen, const Rect& rect, Cell cell);
// Moves the window's rows up by one and blanks its bottom row in the current attribute.
void ScrollWindowUp(Screen& screen);

// One byte of teletype output at the cursor: 7 does nothing visible, 8 steps left inside
// the window, 10 goes down a row (scrolling the window at its bottom), 13 goes to the
// window's first column; every other byte is a glyph in the current attribute, after
// which the cursor moves on, wrapping at the window's right edge. True when the window
// scrolled.
bool TeletypeByte(Screen& screen, uint8_t byte);

// Sets the output window (whole-screen corners); corners off the screen or crossed are
// refused (false). The cursor goes to the window's top left cell.
bool SetOutputWindow(Screen& screen, const Rect& rect);

}  // namespace con
