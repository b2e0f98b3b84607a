// Line output as plain lines, for a standard output that is not a terminal (cron, a
// pipe, a log file): the bytes that a program writes with line output become UTF-8
// lines ending in "\n"; nothing else of the screen shows, and no escape byte is written.
//
// A row that the program rewrites in place (a counter written again and again at the
// same place) gives one line with its last state, not one line per update: a finished
// line is held, a later line written on the same screen row is put over it, and it goes
// out only when line output touches another row, the screen is cleared, or the console
// ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace con {

class PlainLines {
 public:
  // Glyphs as UTF-8 (the default) or as their ASCII stand-ins.
  void SetUtf8(bool utf8) { Utf8 = utf8; }
  // A line that goes out at once, ahead of everything else (a log's heading).
  void Heading(std::string_view line);
  // One byte of teletype output, written with the cursor at whole-screen `column` and
  // `row`. A LF ends the line (a CR before it is part of the same line end); bytes after
  // a lone CR go over the row from its start; 7 is dropped, 8 steps back one byte.
  void Byte(uint8_t byte, int column, int row);
  // The output window from row `top` to `bottom` moved up by one row.
  void Scrolled(int top, int bottom);
  // The row was cleared from `column` to its end.
  void RowCleared(int column, int row);
  // The cursor was placed: a line being written ends here.
  void CursorMoved();
  // The screen was cleared: every line goes out.
  void ScreenCleared() { EndAll(); }
  // At the console's end: every line goes out.
  void EndAll();
  // The finished lines so far, taken out.
  std::string Take();

 private:
  struct Line {
    std::string Text;   // code-page-437 bytes, Text[0] at column First
    int First = 1;      // whole-screen column
    int Row = 0;        // whole-screen row; 0 once it has scrolled out of its window
    size_t At = 0;      // where the next byte goes in Text
    std::string Wiped;  // what a clear of the whole text took away, shown if nothing follows
  };

  // A clear of `row` from `column` on, for the line if it stands on that row.
  static void Truncate(std::optional<Line>& line, int column, int row);
  void EndLine();
  void NoteRowTouched(int row);
  void Emit(const Line& line);

  std::optional<Line> Open;  // the line being written
  std::optional<Line> Held;  // the last finished line, not yet out
  bool AfterCr = false;
  bool Utf8 = true;
  std::string Out;
};

}  // namespace con
