// The screen kit's writes: texts at a position in an attribute, the marked write, and
// filling the screen. None of them moves the cursor or goes out as line output.
#include "console/console_state.h"

namespace con {
namespace {

// Puts one cell at a window position, clipped to the window. Positions are checked
// before any sum is formed, so that no position a caller passes can overflow.
void PutCell(int64_t column, int64_t row, Cell cell) {
  Screen& m = State().Model;
  if (!InWindow(m, column, row)) return;
  CellRef(m, m.Window.X1 + static_cast<int>(column) - 1, m.Window.Y1 + static_cast<int>(row) - 1) =
      cell;
}

}  // namespace

void PutTextAt(int column, int row, uint8_t attr, std::string_view text) {
  Settle();
  for (size_t i = 0; i < text.size(); ++i) {
    PutCell(int64_t{column} + static_cast<int64_t>(i), row,
            Cell{static_cast<uint8_t>(text[i]), attr});
  }
  Sync();
}

void PutMarkedText(int column, int row, uint8_t highlight, uint8_t normal, std::string_view text) {
  Settle();
  bool highlighted = false;
  int64_t at = column;
  for (char c : text) {
    if (c == '~') {
      highlighted = !highlighted;
      continue;
    }
    PutCell(at++, row, Cell{static_cast<uint8_t>(c), highlighted ? highlight : normal});
  }
  Sync();
}

void FillScreen(uint8_t character, uint8_t attr) {
  Settle();
  FillRect(State().Model, Rect{}, Cell{character, attr});
  Sync();
}

}  // namespace con
