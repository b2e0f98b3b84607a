#include "console/plain_lines.h"

#include <algorithm>

#include "shared/cp437_glyphs.h"

namespace con {
namespace {

// `over` written on the same row as `under`: its bytes replace those in its columns;
// a gap between the two is blank.
void PutOver(std::string& under, int& first, const std::string& over, int overFirst) {
  if (over.empty()) return;
  if (under.empty()) {
    under = over;
    first = overFirst;
    return;
  }
  const int start = std::min(first, overFirst);
  const int end =
      std::max(first + static_cast<int>(under.size()), overFirst + static_cast<int>(over.size()));
  std::string row(static_cast<size_t>(end - start), ' ');
  row.replace(static_cast<size_t>(first - start), under.size(), under);
  row.replace(static_cast<size_t>(overFirst - start), over.size(), over);
  under = std::move(row);
  first = start;
}

}  // namespace

void PlainLines::Truncate(std::optional<Line>& line, int column, int row) {
  if (!line || line->Row != row || line->Row == 0) return;
  const int keep = std::max(0, column - line->First);
  if (static_cast<size_t>(keep) >= line->Text.size()) return;
  if (keep == 0) line->Wiped = line->Text;
  line->Text.resize(static_cast<size_t>(keep));
}

void PlainLines::Heading(std::string_view line) {
  Out += line;
  Out += '\n';
}

void PlainLines::Emit(const Line& line) {
  for (char c : line.Text.empty() ? line.Wiped : line.Text) {
    Out += cp437::Glyph(static_cast<uint8_t>(c), Utf8);
  }
  Out += '\n';
}

// The finished line is held; on the held line's row it goes over that line instead.
void PlainLines::EndLine() {
  Line line = std::move(*Open);
  Open.reset();
  if (Held && Held->Row != 0 && Held->Row == line.Row) {
    PutOver(Held->Text, Held->First, line.Text, line.First);
    return;
  }
  if (Held) Emit(*Held);
  Held = std::move(line);
}

// Output on another row than the held line's: the held line is final.
void PlainLines::NoteRowTouched(int row) {
  if (Held && (Held->Row == 0 || Held->Row != row)) {
    Emit(*Held);
    Held.reset();
  }
}

void PlainLines::Byte(uint8_t byte, int column, int row) {
  if (byte == 10) {
    AfterCr = false;
    if (!Open) Open = Line{{}, column, row, 0, {}};
    EndLine();
    return;
  }
  if (AfterCr) {
    // A CR without a LF went back to the start of the row: what follows goes over it.
    AfterCr = false;
    if (Open) EndLine();
  }
  switch (byte) {
    case 7:
      return;
    case 8:
      if (Open && Open->At > 0) Open->At--;
      return;
    case 13:
      AfterCr = true;
      return;
    default:
      break;
  }
  if (!Open) {
    NoteRowTouched(row);
    Open = Line{{}, column, row, 0, {}};
  }
  if (Open->At >= Open->Text.size()) Open->Text.resize(Open->At + 1, ' ');
  Open->Text[Open->At++] = static_cast<char>(byte);
}

void PlainLines::Scrolled(int top, int bottom) {
  for (std::optional<Line>* line : {&Open, &Held}) {
    if (!*line || (*line)->Row < top || (*line)->Row > bottom) continue;
    (*line)->Row = (*line)->Row == top ? 0 : (*line)->Row - 1;
  }
}

void PlainLines::RowCleared(int column, int row) {
  NoteRowTouched(row);
  Truncate(Open, column, row);
  Truncate(Held, column, row);
}

void PlainLines::CursorMoved() {
  AfterCr = false;
  if (Open) EndLine();
}

void PlainLines::EndAll() {
  CursorMoved();
  if (Held) Emit(*Held);
  Held.reset();
}

std::string PlainLines::Take() {
  std::string out;
  out.swap(Out);
  return out;
}

}  // namespace con
