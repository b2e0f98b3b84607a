// The one console of the process: the model, the chosen backend and what it keeps.
// Shared by the files of the console layer only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/key_decoder.h"
#include "console/screen_model.h"

namespace con {

// A window of the kit as it was opened, with what it covers and what it replaced.
struct OpenedWindow {
  WindowSpec Look;
  Rect Frame;
  std::vector<Cell> Under;  // the cells under the frame, row by row
  Rect SavedWindow;
  int SavedX = 1, SavedY = 1;
  CursorShape SavedShape;
};

// A row written over again and again (RewriteRow), held until anything else is done
// with the console.
struct HeldRow {
  bool Held = false;
  int Column = 1, Row = 1;
  std::string Text;
  int64_t AppliedAt = -1;  // monotonic milliseconds of the last rewrite that went out
};

struct ConsoleState {
  Screen Model;
  std::unique_ptr<Backend> Output;  // the backend of the last start, kept to the next
  bool Running = false;
  bool Capture = false;      // the backend's bytes kept in Captured, the terminal untouched
  bool ScriptedKeys = true;  // keys from the script, not from standard input
  bool InputEnded = false;
  std::string Captured;
  KeyDecoder Keys;
  std::vector<OpenedWindow> Windows;
  HeldRow Rewrite;
};

ConsoleState& State();

// The backend while the console runs; once it has ended, one that takes no notice.
Backend& Out();

// Sends what the last console operation changed, through the backend.
void Sync();

// Applies a held rewrite of a row, if there is one: every console operation does this
// first, so the held row lands where and when doing it at once would have put it.
void Settle();

}  // namespace con
