// What shows the screen model: one backend per kind of output, behind one interface.
// The console tells its backend what line output does as it happens (the plain backend
// turns it into lines) and asks it after every operation to send what changed (the
// terminal backend paints the changed cells). Everything a kind of output needs of its
// own (colours, glyphs, the end position, held lines) lives in its backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen_model.h"

namespace con {

// The kinds of backend: the model only (tests), plain lines, a terminal.
enum class BackendKind { Memory, Plain, Terminal };

// Where a backend's bytes go: standard output, or a buffer that a test reads; a backend
// with a buffer leaves the terminal alone.
class ByteSink {
 public:
  // Standard output, or with `captured` the buffer a test reads.
  explicit ByteSink(std::string* captured = nullptr) : Captured(captured) {}
  void Send(std::string_view bytes) const;
  bool ToHost() const { return Captured == nullptr; }

 private:
  std::string* Captured = nullptr;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Line output, told before the model acts on it: one teletype byte written with the
  // cursor at whole-screen `column` and `row`.
  virtual void LineByte(uint8_t /*byte*/, int /*column*/, int /*row*/) {}
  // The output window from row `top` to `bottom` moved up by one row.
  virtual void WindowScrolled(int /*top*/, int /*bottom*/) {}
  // The row was cleared from `column` to the window's edge.
  virtual void RowCleared(int /*column*/, int /*row*/) {}
  // The cursor was placed (a move, a new output window, a window opened or closed).
  virtual void CursorPlaced() {}
  // The output window was cleared.
  virtual void ScreenCleared() {}

  // After every console operation: sends what `model` now holds that is not out yet.
  virtual void Show(const Screen& model) = 0;
  // The console ends: what is still held goes out.
  virtual void Finish(const Screen& model) { Show(model); }
  // The error stop or an exit without Finish; may run while a signal handler of the
  // console runs, so it allocates nothing then.
  virtual void CleanUp() {}
  // The error-stop line is about to go through the console as line output.
  virtual void ErrorLineComing() {}
  // True when what the model holds shows as it changes (a terminal): a row that is
  // rewritten many times is then drawn at a bounded rate rather than only at its end.
  virtual bool ShowsAsItGoes() const { return false; }
  // The error-stop line, after it went through the console as line output.
  virtual void ErrorLineWritten(std::string_view /*line*/) {}
  // A line for a log alone, which the screen model never holds (see WriteLogLine).
  virtual void LogLine(std::string_view /*line*/) {}
};

// The backend for an output: the terminal when it is one and TERM names one that can
// place the cursor (set, not empty, not "dumb"), plain lines otherwise.
BackendKind ChooseBackend(bool stdoutIsTerminal, const char* term);

// Shows nothing; the error-stop line goes out plain, so that it is never lost.
std::unique_ptr<Backend> MakeMemoryBackend();
// Plain lines in the look's glyphs, `heading` first when not empty. On standard output
// it installs the restore-on-every-way-out handlers.
std::unique_ptr<Backend> MakePlainBackend(ByteSink sink, DisplayLook look,
                                          std::string_view heading);
// Changed cells as cursor moves, colour codes and glyphs in the look. On standard output
// it sets the terminal up for drawing and follows its size.
std::unique_ptr<Backend> MakeTerminalBackend(ByteSink sink, DisplayLook look);

}  // namespace con
