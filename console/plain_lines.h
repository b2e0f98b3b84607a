// Line output as plain lines, for a standard output that is not a terminal: the bytes a
// program writes with line output become UTF-8 lines ending in "\n"; nothing else of
// the screen shows, and no escape byte is ever written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace con {

class PlainLines {
 public:
  // One byte of teletype output. A LF ends the line (a CR before it is part of the same
  // line end); bytes after a lone CR start a new line; 7 is dropped, 8 takes back the
  // byte before it.
  void Byte(uint8_t byte);
  // The cursor was moved or the screen cleared: a line that holds text ends here.
  void CursorMoved();
  // The finished lines so far, taken out.
  std::string Take();
  // Ends a line that holds text (at the console's end).
  void EndOpenLine() { CursorMoved(); }

 private:
  void EmitLine();

  std::string Line;  // code-page-437 bytes of the line being written
  bool AfterCr = false;
  std::string Out;
};

}  // namespace con
