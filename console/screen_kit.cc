// The screen kit's writes: texts at a position in an attribute, the marked write, and
// filling the screen. None of them moves the cursor or goes out as line output.
#include "console/console_state.h"

namespace con {
namespace {

// Puts one cell at a window position, clipped to the window.
void PutCell(int column, int row, Cell cell) {
  Screen& m = State().Model;
  int x = m.Window.X1 + column - 1;
  int y = m.Window.Y1 + row - 1;
  if (column < 1 || row < 1 || x > m.Window.X2 || y > m.Window.Y2) return;
  CellRef(m, x, y) = cell;
}

}  // namespace

void PutTextAt(int column, int row, uint8_t attr, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    PutCell(column + static_cast<int>(i), row, Cell{static_cast<uint8_t>(text[i]), attr});
  }
  Sync();
}

void PutMarkedText(int column, int row, uint8_t highlight, uint8_t normal, std::string_view text) {
  bool highlighted = false;
  for (char c : text) {
    if (c == '~') {
      highlighted = !highlighted;
      continue;
    }
    PutCell(column++, row, Cell{static_cast<uint8_t>(c), highlighted ? highlight : normal});
  }
  Sync();
}

void FillScreen(uint8_t character, uint8_t attr) {
  FillRect(State().Model, Rect{}, Cell{character, attr});
  Sync();
}

}  // namespace con
