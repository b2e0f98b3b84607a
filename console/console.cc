#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_state.h"
#include "console/host_terminal.h"
#include "platform/stop/dos_errors.h"
#include "platform/stop/ending_signals.h"

namespace con {
namespace {

// The backend of a console that has ended: the model still changes, nothing goes out.
class EndedBackend final : public Backend {
 public:
  void Show(const Screen& /*model*/) override {}
};

// The run-time error line: through the console while it runs, else a plain line.
void WriteErrorLine(std::string_view line) {
  if (!State().Running) {
    host::WriteOut(std::string(line) + "\n");
    return;
  }
  Out().ErrorLineComing();
  WriteLn(line);
  Out().ErrorLineWritten(line);
}

// The cleanup of the error stop, of dos::Exit, of a signal and of a return from main
// without Finish: the backend sends what it still holds and the terminal is put back.
void CleanUpConsole() {
  ConsoleState& s = State();
  // A held row goes out, except from a signal handler, which must not allocate.
  if (s.Running && !dos::InEndingSignal()) Settle();
  if (s.Running) s.Output->CleanUp();
  if (!s.Capture) host::RestoreTerminal();
  s.Running = false;
}

std::string& LogHeading() {
  static std::string heading;
  return heading;
}

std::unique_ptr<Backend> MakeBackend(BackendKind kind, ByteSink sink, DisplayLook look) {
  switch (kind) {
    case BackendKind::Terminal:
      return MakeTerminalBackend(sink, look);
    case BackendKind::Plain:
      return MakePlainBackend(sink, look, LogHeading());
    case BackendKind::Memory:
      break;
  }
  return MakeMemoryBackend();
}

void Begin(BackendKind kind, bool capture, bool scripted, std::string_view keys, DisplayLook look) {
  ConsoleState& s = State();
  s = ConsoleState{};
  s.Capture = capture;
  s.ScriptedKeys = scripted;
  s.Keys.Feed(keys);
  static bool installed = false;
  if (!installed) {
    installed = true;
    dos::SetErrorLineWriter(&WriteErrorLine);
    dos::AddCleanup(&CleanUpConsole);
    std::atexit(&CleanUpConsole);
  }
  s.Output = MakeBackend(kind, capture ? ByteSink(&s.Captured) : ByteSink(), look);
  s.Running = true;
  Sync();
}

}  // namespace

void ByteSink::Send(std::string_view bytes) const {
  if (bytes.empty()) return;
  if (Captured != nullptr) {
    Captured->append(bytes);
  } else {
    host::WriteOut(bytes);
  }
}

BackendKind ChooseBackend(bool stdoutIsTerminal, const char* term) {
  return stdoutIsTerminal && host::TermCanPlaceCursor(term) ? BackendKind::Terminal
                                                            : BackendKind::Plain;
}

void SetLogHeading(std::string_view line) { LogHeading() = line; }

void WriteLogLine(std::string_view line) {
  if (State().Running) Out().LogLine(line);
}

bool OnTerminalWithoutCursorControl() {
  return host::StdoutIsTerminal() && host::StdinIsTerminal() && !host::TermCanPlaceCursor();
}

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

Backend& Out() {
  // Never destroyed: the end of the process may still write through it.
  static EndedBackend& ended = *new EndedBackend;
  ConsoleState& s = State();
  return s.Running ? *s.Output : ended;
}

void Sync() { Out().Show(State().Model); }

void Start() {
  const BackendKind kind = ChooseBackend(host::StdoutIsTerminal(), std::getenv("TERM"));
  Begin(kind, false, false, {}, LookFromEnvironment());
}

void StartMemory(std::string_view keys) { Begin(BackendKind::Memory, false, true, keys, {}); }

void StartCapture(BackendKind kind, std::string_view keys, DisplayLook look) {
  Begin(kind, true, true, keys, look);
}

std::string TakeCapturedOutput() {
  Settle();
  std::string out;
  out.swap(State().Captured);
  return out;
}

void FeedKeys(std::string_view keys) { State().Keys.Feed(keys); }

void Finish() {
  ConsoleState& s = State();
  if (!s.Running) return;
  Settle();
  s.Output->Finish(s.Model);
  if (!s.Capture) host::RestoreTerminal();
  s.Running = false;
}

// ---- the model, for tests -------------------------------------------------------------

Cell CellAt(int column, int row) {
  Settle();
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

CursorShape CurrentCursorShape() {
  Settle();
  return State().Model.Shape;
}

}  // namespace con
