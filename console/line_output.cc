// The console's line output at the cursor, inside the output window.
#include <time.h>

#include "console/console_state.h"

namespace con {
namespace {

// A terminal shows a rewritten row at least this often.
constexpr int64_t kRewriteInterval = 40;

Screen& Model() { return State().Model; }

int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void PlaceCursor(int column, int row) {
  Screen& m = Model();
  if (!InWindow(m, column, row)) return;  // off the window: ignored
  m.CursorX = m.Window.X1 + column - 1;
  m.CursorY = m.Window.Y1 + row - 1;
  Out().CursorPlaced();
  Sync();
}

// Teletype output of `text`, told to the backend byte by byte; no Sync.
void Teletype(std::string_view text) {
  Screen& m = Model();
  Backend& out = Out();
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    out.LineByte(byte, m.CursorX, m.CursorY);
    if (TeletypeByte(m, byte)) out.WindowScrolled(m.Window.Y1, m.Window.Y2);
  }
}

void PutLine(std::string_view text) {
  Teletype(text);
  Teletype("\r\n");
  Sync();
}

void ApplyRewrite(HeldRow& held) {
  held.Held = false;
  PlaceCursor(held.Column, held.Row);
  PutLine(held.Text);
}

}  // namespace

void Settle() {
  HeldRow& held = State().Rewrite;
  if (held.Held) ApplyRewrite(held);
}

uint8_t TextAttr() {
  Settle();
  return Model().Attr;
}

void SetTextAttr(uint8_t attr) {
  Settle();
  Model().Attr = attr;
}

void ClrScr() {
  Settle();
  Screen& m = Model();
  FillRect(m, m.Window, Cell{' ', m.Attr});
  m.CursorX = m.Window.X1;
  m.CursorY = m.Window.Y1;
  Out().ScreenCleared();
  Sync();
}

void ClrEol() {
  Settle();
  Screen& m = Model();
  FillRect(m, Rect{m.CursorX, m.CursorY, m.Window.X2, m.CursorY}, Cell{' ', m.Attr});
  Out().RowCleared(m.CursorX, m.CursorY);
  Sync();
}

void GotoXY(int column, int row) {
  Settle();
  PlaceCursor(column, row);
}

int WhereX() {
  Settle();
  return Model().CursorX - Model().Window.X1 + 1;
}

int WhereY() {
  Settle();
  return Model().CursorY - Model().Window.Y1 + 1;
}

void Write(std::string_view text) {
  Settle();
  Teletype(text);
  Sync();
}

void WriteLn(std::string_view text) {
  Settle();
  PutLine(text);
}

// A held text is replaced by the next one at the same place unless the next is
// shorter: the longer one's tail would show behind it, so the longer one goes first.
void RewriteRow(int column, int row, std::string_view text) {
  HeldRow& held = State().Rewrite;
  if (held.Held && (held.Column != column || held.Row != row || text.size() < held.Text.size()))
    ApplyRewrite(held);
  held.Held = true;
  held.Column = column;
  held.Row = row;
  held.Text.assign(text);
  if (!Out().ShowsAsItGoes()) return;
  const int64_t now = MonotonicMilliseconds();
  if (held.AppliedAt >= 0 && now - held.AppliedAt < kRewriteInterval) return;
  held.AppliedAt = now;
  ApplyRewrite(held);
}

void SetWindow(int x1, int y1, int x2, int y2) {
  Settle();
  if (SetOutputWindow(Model(), Rect{x1, y1, x2, y2})) Out().CursorPlaced();
  Sync();
}

void ResetWindow() { SetWindow(1, 1, kColumns, kRows); }

void SetCursorShape(int top, int bottom) {
  Settle();
  Model().Shape = CursorShape{top, bottom};
  Sync();
}

}  // namespace con
