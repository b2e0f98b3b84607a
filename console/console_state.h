// The one console of the process: the model, the chosen backend and what it keeps.
// Shared by the files of the console layer only.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/plain_lines.h"
#include "console/screen_model.h"
#include "console/terminal_painter.h"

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

struct ConsoleState {
  Screen Model;
  Backend Active = Backend::Memory;
  bool Running = false;
  bool Capture = false;      // keep the backend's bytes instead of sending them
  bool ScriptedKeys = true;  // keys from the script, not from standard input
  bool InputEnded = false;
  std::string Captured;
  TerminalPainter Painter;
  PlainLines Plain;
  KeyDecoder Keys;
  std::vector<OpenedWindow> Windows;
};

ConsoleState& State();

// Sends what the last console operation changed: the terminal backend paints the
// changed cells, the plain backend writes the finished lines.
void Sync();

}  // namespace con
