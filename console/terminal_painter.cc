#include "console/terminal_painter.h"

#include <algorithm>
#include <array>

#include "shared/cp437_glyphs.h"

namespace con {
namespace {

// The PC's colour order (blue in bit 0, red in bit 2) turned into ANSI's.
int AnsiColour(int pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

// How light each PC colour looks (0.3 red + 0.59 green + 0.11 blue of the PC palette).
constexpr int kLightness[16] = {0,  19,  100, 119, 51,  70,  101, 170,
                                85, 104, 185, 204, 136, 155, 236, 255};

using SgrTable = std::array<std::string, 256>;

SgrTable MakeSgrTable(std::string (*sgrOf)(uint8_t)) {
  SgrTable table;
  for (size_t attr = 0; attr < table.size(); ++attr)
    table[attr] = sgrOf(static_cast<uint8_t>(attr));
  return table;
}

}  // namespace

std::string MonochromeSgrOfAttr(uint8_t attr) {
  return kLightness[attr >> 4] > kLightness[attr & 0x0F] ? "\x1b[0;7m" : "\x1b[0m";
}

std::string_view TerminalPainter::SgrOf(uint8_t attr) const {
  static const SgrTable colour = MakeSgrTable(&SgrOfAttr);
  static const SgrTable monochrome = MakeSgrTable(&MonochromeSgrOfAttr);
  return (Look.Colour ? colour : monochrome)[attr];
}

std::string SgrOfAttr(uint8_t attr) {
  int fg = AnsiColour(attr & 0x0F);
  int bg = AnsiColour(attr >> 4);
  int fgCode = fg < 8 ? 30 + fg : 90 + fg - 8;
  int bgCode = bg < 8 ? 40 + bg : 100 + bg - 8;
  return "\x1b[0;" + std::to_string(fgCode) + ";" + std::to_string(bgCode) + "m";
}

std::string CursorShapeSequence(CursorShape shape) {
  if (shape.Top > shape.Bottom || shape.Top >= 32 || shape.Top < 0) return "\x1b[?25l";
  if (shape.Top == CursorShape{}.Top && shape.Bottom == CursorShape{}.Bottom) {
    return "\x1b[0 q\x1b[?25h";
  }
  // A tall cursor (the overwrite mode's) is a block, a low one an underline.
  return shape.Top <= 5 ? "\x1b[2 q\x1b[?25h" : "\x1b[4 q\x1b[?25h";
}

void TerminalPainter::Invalidate() {
  Valid = false;
  SentSgr.clear();
  TermX = TermY = -1;
  SentShape = CursorShape{-1, -1};
}

void TerminalPainter::SetTerminalSize(int columns, int rows) {
  Columns = std::clamp(columns, 1, kColumns);
  Rows = std::clamp(rows, 1, kRows);
  TerminalRows = std::max(rows, 1);
  Invalidate();
}

void TerminalPainter::SetLook(DisplayLook look) {
  Look = look;
  Invalidate();
}

void TerminalPainter::EndPosition(int& row, bool& scroll) const {
  int lastDrawn = 0;
  for (int r = 1; r <= Rows; ++r) {
    for (int column = 1; column <= Columns; ++column) {
      const Cell& cell = CellRef(Shown, column, r);
      if ((cell.Char != ' ' && cell.Char != 0 && cell.Char != 0xFF) || cell.Attr != 0x07) {
        lastDrawn = r;
        break;
      }
    }
  }
  scroll = lastDrawn >= TerminalRows;
  row = scroll ? lastDrawn : lastDrawn + 1;
}

void TerminalPainter::MoveTo(std::string& out, int column, int row) {
  if (column == TermX && row == TermY) return;
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  TermX = column;
  TermY = row;
}

std::string TerminalPainter::Paint(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= Rows; ++row) {
    for (int column = 1; column <= Columns; ++column) {
      const Cell& cell = CellRef(screen, column, row);
      const Cell& old = CellRef(Shown, column, row);
      if (Valid && cell.Char == old.Char && cell.Attr == old.Attr) continue;
      MoveTo(out, column, row);
      const std::string_view sgr = SgrOf(cell.Attr);
      if (sgr != SentSgr) {
        out += sgr;
        SentSgr = sgr;
      }
      out += cp437::Glyph(cell.Char, Look.Utf8);
      // Terminals disagree on how wide the picture glyphs are: place the next cell anew.
      const bool unsureWidth = Look.Utf8 && cp437::IsPictureGlyph(cell.Char);
      TermX = unsureWidth || column == Columns ? -1 : column + 1;
    }
  }
  Shown = screen;
  Valid = true;
  if (screen.Shape.Top != SentShape.Top || screen.Shape.Bottom != SentShape.Bottom) {
    out += CursorShapeSequence(screen.Shape);
    SentShape = screen.Shape;
  }
  MoveTo(out, std::min(screen.CursorX, Columns), std::min(screen.CursorY, Rows));
  return out;
}

}  // namespace con
