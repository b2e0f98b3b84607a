// The console's line output at the cursor, inside the output window.
#include "console/console_state.h"

namespace con {
namespace {

Screen& Model() { return State().Model; }

}  // namespace

uint8_t TextAttr() { return Model().Attr; }

void SetTextAttr(uint8_t attr) { Model().Attr = attr; }

void ClrScr() {
  Screen& m = Model();
  FillRect(m, m.Window, Cell{' ', m.Attr});
  m.CursorX = m.Window.X1;
  m.CursorY = m.Window.Y1;
  Out().ScreenCleared();
  Sync();
}

void ClrEol() {
  Screen& m = Model();
  FillRect(m, Rect{m.CursorX, m.CursorY, m.Window.X2, m.CursorY}, Cell{' ', m.Attr});
  Out().RowCleared(m.CursorX, m.CursorY);
  Sync();
}

void GotoXY(int column, int row) {
  Screen& m = Model();
  if (!InWindow(m, column, row)) return;  // off the window: ignored
  m.CursorX = m.Window.X1 + column - 1;
  m.CursorY = m.Window.Y1 + row - 1;
  Out().CursorPlaced();
  Sync();
}

int WhereX() { return Model().CursorX - Model().Window.X1 + 1; }

int WhereY() { return Model().CursorY - Model().Window.Y1 + 1; }

void Write(std::string_view text) {
  Screen& m = Model();
  Backend& out = Out();
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    out.LineByte(byte, m.CursorX, m.CursorY);
    if (TeletypeByte(m, byte)) out.WindowScrolled(m.Window.Y1, m.Window.Y2);
  }
  Sync();
}

void WriteLn(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

void SetWindow(int x1, int y1, int x2, int y2) {
  if (SetOutputWindow(Model(), Rect{x1, y1, x2, y2})) Out().CursorPlaced();
  Sync();
}

void ResetWindow() { SetWindow(1, 1, kColumns, kRows); }

void SetCursorShape(int top, int bottom) {
  Model().Shape = CursorShape{top, bottom};
  Sync();
}

}  // namespace con
