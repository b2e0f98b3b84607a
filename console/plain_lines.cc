#include "console/plain_lines.h"

#include "console/glyphs.h"

namespace con {

void PlainLines::EmitLine() {
  for (char c : Line) Out += GlyphUtf8(static_cast<uint8_t>(c));
  Out += '\n';
  Line.clear();
}

void PlainLines::Byte(uint8_t byte) {
  if (byte == 10) {
    EmitLine();
    AfterCr = false;
    return;
  }
  if (AfterCr) {
    // A CR without a LF went back to the start of the row: what follows is a new line.
    CursorMoved();
    AfterCr = false;
  }
  switch (byte) {
    case 7:
      return;
    case 8:
      if (!Line.empty()) Line.pop_back();
      return;
    case 13:
      AfterCr = true;
      return;
    default:
      Line += static_cast<char>(byte);
  }
}

void PlainLines::CursorMoved() {
  AfterCr = false;
  if (!Line.empty()) EmitLine();
}

std::string PlainLines::Take() {
  std::string out;
  out.swap(Out);
  return out;
}

}  // namespace con
