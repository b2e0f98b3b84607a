// The tests' side of the console: the captured bytes live here, not in the console.
#include "console/console_testing.h"

#include <cstdio>

#include "console/console_state.h"

namespace con {
namespace {

// Runs the console on scripted keys and reads back its effects. StartCapture points the backend's
// sink at this one static string, whose address stays valid between calls, and TakeCapturedOutput
// empties it. The text and attribute readers all go through CellAt, which settles a held rewrite
// first.
std::string& Captured() {
  static std::string captured;
  return captured;
}

}  // namespace

void StartMemory(std::string_view keys) { Begin(BackendKind::Memory, ByteSink(), true, keys, {}); }

void StartCapture(BackendKind kind, std::string_view keys, DisplayLook look) {
  Captured().clear();
  Begin(kind, ByteSink(&Captured()), true, keys, look);
}

std::string TakeCapturedOutput() {
  // A held rewrite has sent nothing yet; without this its bytes would be left out.
  Settle();
  std::string out;
  out.swap(Captured());
  return out;
}

void FeedKeys(std::string_view keys) { State().Keys.Feed(keys); }

// ---- the model ------------------------------------------------------------------------

Cell CellAt(int column, int row) {
  Settle();
  // CellAt(0, 1) gives a blank in 0x07 and never indexes the model.
  if (!OnScreen(column, row)) return Cell{};
  return CellRef(State().Model, column, row);
}

std::string RowText(int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(CellAt(column, row).Char);
  }
  return text;
}

std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) text += '\n';
    text += RowText(row);
  }
  return text;
}

std::string AttrMap() {
  std::string map;
  // Two digits and the terminating null: 0x1E becomes "1E".
  char hex[3];
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) map += '\n';
    for (int column = 1; column <= kColumns; ++column) {
      std::snprintf(hex, sizeof hex, "%02X", CellAt(column, row).Attr);
      map += hex;
    }
  }
  return map;
}

CursorShape CurrentCursorShape() {
  Settle();
  return State().Model.Shape;
}

}  // namespace con
