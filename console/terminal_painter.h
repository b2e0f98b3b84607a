// Brings a terminal from what it shows to what the screen model holds, with cursor
// moves, colour codes and UTF-8 glyphs for the cells that changed. Blanks are written
// as blanks; the terminal is never asked to erase or scroll, so it shows exactly the
// model (auto-wrap is off while the console runs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace con {

// "ESC[0;fg;bgm" of a PC attribute (the PC's colour index with its red and blue bits
// swapped is the ANSI one; 8 to 15 are the bright codes 90-97 and 100-107).
std::string SgrOfAttr(uint8_t attr);
// The same without colours: "ESC[0;7m" (reverse) where the background is the lighter
// of the two colours, so that a highlight still shows, else "ESC[0m".
std::string MonochromeSgrOfAttr(uint8_t attr);
// The sequences that show a cursor shape: hidden, a block, an underline or the default.
std::string CursorShapeSequence(CursorShape shape);

class TerminalPainter {
 public:
  // Forgets what the terminal shows, so the next Paint sends every cell.
  void Invalidate();
  // Limits painting to the terminal's size (a smaller terminal clips the screen).
  void SetTerminalSize(int columns, int rows);
  // Colours or not, UTF-8 glyphs or ASCII stand-ins.
  void SetLook(DisplayLook look);
  // Where the cursor goes when the program ends: the start of the row below the lowest
  // row that shows more than blanks in attribute 0x07. `scroll`: that row is below the
  // terminal's last one, so a line feed from its last row must make it.
  void EndPosition(int& row, bool& scroll) const;
  // The bytes that make the terminal show `screen`; remembers it as shown.
  std::string Paint(const Screen& screen);

 private:
  void MoveTo(std::string& out, int column, int row);

  std::string_view SgrOf(uint8_t attr) const;

  Screen Shown;
  bool Valid = false;
  DisplayLook Look;
  std::string SentSgr;                   // empty: unknown, the next cell sends its colours
  int TermX = -1, TermY = -1;            // where the terminal's cursor is, -1 unknown
  int Columns = kColumns, Rows = kRows;  // the part of the screen that is painted
  int TerminalRows = kRows;
  CursorShape SentShape{-1, -1};
};

}  // namespace con
