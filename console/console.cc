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
  if (s.Sink.ToHost()) host::RestoreTerminal();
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

}  // namespace

void Begin(BackendKind kind, ByteSink sink, bool scripted, std::string_view keys,
           DisplayLook look) {
  ConsoleState& s = State();
  s = ConsoleState{};
  s.Sink = sink;
  s.ScriptedKeys = scripted;
  s.Keys.Feed(keys);
  static bool installed = false;
  if (!installed) {
    installed = true;
    dos::SetErrorLineWriter(&WriteErrorLine);
    dos::AddCleanup(&CleanUpConsole);
    std::atexit(&CleanUpConsole);
  }
  s.Output = MakeBackend(kind, sink, look);
  s.Running = true;
  Sync();
}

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
  Begin(kind, ByteSink(), false, {}, LookFromEnvironment());
}

void Finish() {
  ConsoleState& s = State();
  if (!s.Running) return;
  Settle();
  s.Output->Finish(s.Model);
  if (s.Sink.ToHost()) host::RestoreTerminal();
  s.Running = false;
}

}  // namespace con
