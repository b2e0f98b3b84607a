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
  ByteSink Sink{nullptr};    // where the backend's bytes go; the terminal is put back
                             // at the end only when they go to standard output
  bool ScriptedKeys = true;  // keys from the script, not from standard input
  bool InputEnded = false;
  KeyDecoder Keys;
  std::vector<OpenedWindow> Windows;
  HeldRow Rewrite;
};

ConsoleState& State();

// Starts the console afresh with a backend of `kind` sending to `sink`; with `scripted`,
// the keys come from `keys` (then kEndOfInput), not from standard input.
void Begin(BackendKind kind, ByteSink sink, bool scripted, std::string_view keys, DisplayLook look);

// The backend while the console runs; once it has ended, one that takes no notice.
Backend& Out();

// Sends what the last console operation changed, through the backend.
void Sync();

// Applies a held rewrite of a row, if there is one: every console operation does this
// first, so the held row lands where and when doing it at once would have put it.
void Settle();

}  // namespace con
