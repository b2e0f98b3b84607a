#include "console/screen_model.h"

#include <algorithm>

namespace con {

bool OnScreen(int column, int row) {
  return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
}

bool InWindow(const Screen& screen, int64_t column, int64_t row) {
  const Rect& w = screen.Window;
  return column >= 1 && row >= 1 && column <= w.X2 - w.X1 + 1 && row <= w.Y2 - w.Y1 + 1;
}

Cell& CellRef(Screen& screen, int column, int row) {
  return screen.Cells[static_cast<size_t>((row - 1) * kColumns + (column - 1))];
}

const Cell& CellRef(const Screen& screen, int column, int row) {
  return screen.Cells[static_cast<size_t>((row - 1) * kColumns + (column - 1))];
}

void FillRect(Screen& screen, const Rect& rect, Cell cell) {
  for (int row = std::max(rect.Y1, 1); row <= std::min(rect.Y2, kRows); ++row) {
    for (int column = std::max(rect.X1, 1); column <= std::min(rect.X2, kColumns); ++column) {
      CellRef(screen, column, row) = cell;
    }
  }
}

void ScrollWindowUp(Screen& screen) {
  const Rect& w = screen.Window;
  for (int row = w.Y1; row < w.Y2; ++row) {
    for (int column = w.X1; column <= w.X2; ++column) {
      CellRef(screen, column, row) = CellRef(screen, column, row + 1);
    }
  }
  FillRect(screen, Rect{w.X1, w.Y2, w.X2, w.Y2}, Cell{' ', screen.Attr});
}

namespace {

bool LineFeed(Screen& screen) {
  if (screen.CursorY < screen.Window.Y2) {
    ++screen.CursorY;
    return false;
  }
  ScrollWindowUp(screen);
  return true;
}

}  // namespace

bool TeletypeByte(Screen& screen, uint8_t byte) {
  switch (byte) {
    case 7:
      return false;
    case 8:
      if (screen.CursorX > screen.Window.X1) --screen.CursorX;
      return false;
    case 10:
      return LineFeed(screen);
    case 13:
      screen.CursorX = screen.Window.X1;
      return false;
    default:
      break;
  }
  CellRef(screen, screen.CursorX, screen.CursorY) = Cell{byte, screen.Attr};
  if (screen.CursorX < screen.Window.X2) {
    ++screen.CursorX;
    return false;
  }
  screen.CursorX = screen.Window.X1;
  return LineFeed(screen);
}

bool SetOutputWindow(Screen& screen, const Rect& rect) {
  if (!OnScreen(rect.X1, rect.Y1) || !OnScreen(rect.X2, rect.Y2) || rect.X1 > rect.X2 ||
      rect.Y1 > rect.Y2) {
    return false;
  }
  screen.Window = rect;
  screen.CursorX = rect.X1;
  screen.CursorY = rect.Y1;
  return true;
}

}  // namespace con
