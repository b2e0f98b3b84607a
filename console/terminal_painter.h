// Brings a terminal from what it shows to what the screen model holds, with cursor
// moves, colour codes and UTF-8 glyphs for the cells that changed. Blanks are written
// as blanks; the terminal is never asked to erase or scroll, so it shows exactly the
// model (auto-wrap is off while the console runs).
#pragma once

#include <cstdint>
#include <string>

#include "console/screen_model.h"

namespace con {

// "ESC[0;fg;bgm" of a PC attribute (the PC's colour index with its red and blue bits
// swapped is the ANSI one; 8 to 15 are the bright codes 90-97 and 100-107).
std::string SgrOfAttr(uint8_t attr);
// The sequences that show a cursor shape: hidden, a block, an underline or the default.
std::string CursorShapeSequence(CursorShape shape);

class TerminalPainter {
 public:
  // Forgets what the terminal shows, so the next Paint sends every cell.
  void Invalidate();
  // Limits painting to the terminal's size (a smaller terminal clips the screen).
  void SetTerminalSize(int columns, int rows);
  // The bytes that make the terminal show `screen`; remembers it as shown.
  std::string Paint(const Screen& screen);

 private:
  void MoveTo(std::string& out, int column, int row);

  Screen Shown;
  bool Valid = false;
  int SentAttr = -1;           // -1: unknown, the next cell sends its colours
  int TermX = -1, TermY = -1;  // where the terminal's cursor is, -1 unknown
  int Columns = kColumns, Rows = kRows;
  CursorShape SentShape{-1, -1};
};

}  // namespace con
