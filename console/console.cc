#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_state.h"
#include "console/host_terminal.h"
#include "platform/dos_errors.h"

namespace con {
namespace {

void SendOut(std::string_view bytes) {
  if (bytes.empty()) return;
  if (State().Capture) {
    State().Captured.append(bytes);
  } else {
    host::WriteOut(bytes);
  }
}

// The run-time error line: through the console while it runs, else a plain line.
void WriteErrorLine(std::string_view line) {
  bool running = State().Running;
  if (running) WriteLn(line);
  // The memory backend shows nothing, so the line goes out plain as well.
  if (!running || State().Active == Backend::Memory) host::WriteOut(std::string(line) + "\n");
}

// The cleanup of the error stop, of dos::Exit, of a signal and of a return from main
// without Finish: the plain lines still held go out (not from a signal handler, which
// must not allocate) and the terminal is put back.
void CleanUpConsole() {
  ConsoleState& s = State();
  if (s.Running && !s.Capture && s.Active == Backend::Plain && !host::InSignalHandler()) {
    s.Plain.EndAll();
    host::WriteOut(s.Plain.Take());
  }
  if (!s.Capture) host::RestoreTerminal();
  s.Running = false;
}

std::string& LogHeading() {
  static std::string heading;
  return heading;
}

void Begin(Backend backend, bool capture, bool scripted, std::string_view keys,
           DisplayLook look) {
  ConsoleState& s = State();
  s = ConsoleState{};
  s.Active = backend;
  s.Capture = capture;
  s.ScriptedKeys = scripted;
  s.Running = true;
  s.Keys.Feed(keys);
  s.Painter.SetLook(look);
  s.Plain.SetUtf8(look.Utf8);
  if (backend == Backend::Plain && !LogHeading().empty()) s.Plain.Heading(LogHeading());
  static bool installed = false;
  if (!installed) {
    installed = true;
    dos::SetErrorLineWriter(&WriteErrorLine);
    dos::AddCleanup(&CleanUpConsole);
    std::atexit(&CleanUpConsole);
  }
}

}  // namespace

void SetLogHeading(std::string_view line) { LogHeading() = line; }

bool OnTerminalWithoutCursorControl() {
  return host::StdoutIsTerminal() && host::StdinIsTerminal() && !host::TermCanPlaceCursor();
}

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

void Sync() {
  ConsoleState& s = State();
  if (!s.Running) return;
  if (s.Active == Backend::Plain) {
    SendOut(s.Plain.Take());
  } else if (s.Active == Backend::Terminal) {
    if (!s.Capture && host::TakeRedrawRequest()) {
      int columns = 0, rows = 0;
      host::TerminalSize(columns, rows);
      s.Painter.SetTerminalSize(columns, rows);
    }
    SendOut(s.Painter.Paint(s.Model));
    if (!s.Capture) {
      int row = 1;
      bool scroll = false;
      s.Painter.EndPosition(row, scroll);
      host::SetEndPosition(row, scroll);
    }
  }
}

void Start() {
  const bool terminal = host::StdoutIsTerminal() && host::TermCanPlaceCursor();
  Begin(terminal ? Backend::Terminal : Backend::Plain, false, false, {}, LookFromEnvironment());
  if (terminal) {
    host::SetUpTerminal();
    int columns = 0, rows = 0;
    host::TerminalSize(columns, rows);
    State().Painter.SetTerminalSize(columns, rows);
  } else {
    host::InstallSignalHandlers();
  }
  Sync();
}

void StartMemory(std::string_view keys) { Begin(Backend::Memory, false, true, keys, {}); }

void StartCapture(Backend backend, std::string_view keys, DisplayLook look) {
  Begin(backend, true, true, keys, look);
  Sync();
}

std::string TakeCapturedOutput() {
  std::string out;
  out.swap(State().Captured);
  return out;
}

void FeedKeys(std::string_view keys) { State().Keys.Feed(keys); }

Backend ActiveBackend() { return State().Active; }

void Finish() {
  ConsoleState& s = State();
  if (!s.Running) return;
  if (s.Active == Backend::Plain) s.Plain.EndAll();
  Sync();
  if (!s.Capture) host::RestoreTerminal();
  s.Running = false;
}

// ---- the model, for tests -------------------------------------------------------------

Cell CellAt(int column, int row) {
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

CursorShape CurrentCursorShape() { return State().Model.Shape; }

}  // namespace con
