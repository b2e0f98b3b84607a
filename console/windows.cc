// Framed windows of the screen kit: drawn over the screen with what was under them
// kept, so that closing one can put the screen back as it was.
#include <algorithm>

#include "console/console_state.h"

namespace con {
namespace {

struct FrameGlyphs {
  uint8_t TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};

constexpr FrameGlyphs kSingleFrame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameGlyphs kDoubleFrame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr uint8_t kCloseIconGlyph = 0xFE;

// The frame's corners clipped to the screen; a frame needs room for an interior.
bool FrameOf(const WindowSpec& look, Rect& frame) {
  frame = Rect{std::max(look.X1, 1), std::max(look.Y1, 1), std::min(look.X2, kColumns),
               std::min(look.Y2, kRows)};
  return frame.X2 - frame.X1 >= 2 && frame.Y2 - frame.Y1 >= 2;
}

void SaveUnder(OpenedWindow& window, const Screen& m) {
  const Rect& f = window.Frame;
  for (int row = f.Y1; row <= f.Y2; ++row) {
    for (int column = f.X1; column <= f.X2; ++column) {
      window.Under.push_back(CellRef(m, column, row));
    }
  }
}

void RestoreUnder(const OpenedWindow& window, Screen& m) {
  const Rect& f = window.Frame;
  size_t i = 0;
  for (int row = f.Y1; row <= f.Y2; ++row) {
    for (int column = f.X1; column <= f.X2; ++column) {
      if (i < window.Under.size()) CellRef(m, column, row) = window.Under[i++];
    }
  }
}

void DrawFrame(Screen& m, const Rect& f, const WindowSpec& look) {
  const FrameGlyphs& g = look.Frame == FrameStyle::Double ? kDoubleFrame : kSingleFrame;
  uint8_t a = look.BorderAttr;
  FillRect(m, Rect{f.X1 + 1, f.Y1, f.X2 - 1, f.Y1}, Cell{g.Horizontal, a});
  FillRect(m, Rect{f.X1 + 1, f.Y2, f.X2 - 1, f.Y2}, Cell{g.Horizontal, a});
  FillRect(m, Rect{f.X1, f.Y1 + 1, f.X1, f.Y2 - 1}, Cell{g.Vertical, a});
  FillRect(m, Rect{f.X2, f.Y1 + 1, f.X2, f.Y2 - 1}, Cell{g.Vertical, a});
  CellRef(m, f.X1, f.Y1) = Cell{g.TopLeft, a};
  CellRef(m, f.X2, f.Y1) = Cell{g.TopRight, a};
  CellRef(m, f.X1, f.Y2) = Cell{g.BottomLeft, a};
  CellRef(m, f.X2, f.Y2) = Cell{g.BottomRight, a};
}

// The title stands centred on the top of the frame, cut to fit between the corners.
void DrawTitle(Screen& m, const Rect& f, const WindowSpec& look) {
  int room = f.X2 - f.X1 - 1;
  int length = std::min(static_cast<int>(look.Title.size()), room);
  int start = f.X1 + 1 + (room - length) / 2;
  for (int i = 0; i < length; ++i) {
    CellRef(m, start + i, f.Y1) =
        Cell{static_cast<uint8_t>(look.Title[static_cast<size_t>(i)]), look.TitleAttr};
  }
}

void DrawCloseIcon(Screen& m, const Rect& f, const WindowSpec& look) {
  if (!look.CloseIcon || f.X2 - f.X1 < 4) return;
  CellRef(m, f.X1 + 1, f.Y1) = Cell{'[', look.IconAttr};
  CellRef(m, f.X1 + 2, f.Y1) = Cell{kCloseIconGlyph, look.IconAttr};
  CellRef(m, f.X1 + 3, f.Y1) = Cell{']', look.IconAttr};
}

}  // namespace

void OpenWindow(const WindowSpec& look) {
  Settle();
  ConsoleState& s = State();
  Screen& m = s.Model;
  OpenedWindow window;
  window.Look = look;
  window.SavedWindow = m.Window;
  window.SavedX = m.CursorX;
  window.SavedY = m.CursorY;
  window.SavedShape = m.Shape;
  if (FrameOf(look, window.Frame)) {
    SaveUnder(window, m);
    const Rect& f = window.Frame;
    DrawFrame(m, f, look);
    DrawTitle(m, f, look);
    DrawCloseIcon(m, f, look);
    Rect interior{f.X1 + 1, f.Y1 + 1, f.X2 - 1, f.Y2 - 1};
    FillRect(m, interior, Cell{' ', look.BodyAttr});
    SetOutputWindow(m, interior);
    Out().CursorPlaced();
  }
  s.Windows.push_back(std::move(window));
  Sync();
}

void CloseWindow() {
  Settle();
  ConsoleState& s = State();
  if (s.Windows.empty()) return;
  OpenedWindow window = std::move(s.Windows.back());
  s.Windows.pop_back();
  if (window.Look.RestoreOnClose) {
    Screen& m = s.Model;
    RestoreUnder(window, m);
    m.Window = window.SavedWindow;
    m.CursorX = window.SavedX;
    m.CursorY = window.SavedY;
    m.Shape = window.SavedShape;
    Out().CursorPlaced();
  }
  Sync();
}

}  // namespace con
