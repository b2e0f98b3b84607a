// The plain backend: line output as plain lines, for a standard output that is not a
// terminal (cron, a pipe, a log file). The rest of the screen is not written.
#include "console/backend.h"
#include "console/host_terminal.h"
#include "console/plain_lines.h"
#include "platform/stop/ending_signals.h"

namespace con {
namespace {

class PlainBackend final : public Backend {
 public:
  PlainBackend(ByteSink sink, DisplayLook look, std::string_view heading) : Sink(sink) {
    Lines.SetUtf8(look.Utf8);
    if (!heading.empty()) Lines.Heading(heading);
    if (Sink.ToHost()) host::InstallSignalHandlers();
  }

  void LineByte(uint8_t byte, int column, int row) override { Lines.Byte(byte, column, row); }
  void WindowScrolled(int top, int bottom) override { Lines.Scrolled(top, bottom); }
  void RowCleared(int column, int row) override { Lines.RowCleared(column, row); }
  void CursorPlaced() override { Lines.CursorMoved(); }
  void ScreenCleared() override { Lines.ScreenCleared(); }

  void Show(const Screen& /*model*/) override { Sink.Send(Lines.Take()); }

  void Finish(const Screen& model) override {
    Lines.EndAll();
    Show(model);
  }

  // In a log the error line stands on a line of its own, whatever the cursor was
  // writing when the stop came; on the screen it still follows at the cursor.
  void ErrorLineComing() override { Lines.EndAll(); }

  void LogLine(std::string_view line) override {
    Lines.EndAll();
    Lines.Heading(line);
    Sink.Send(Lines.Take());
  }

  // The lines still held go out, except from a signal handler, which must not allocate.
  void CleanUp() override {
    if (!Sink.ToHost() || dos::InEndingSignal()) return;
    Lines.EndAll();
    Sink.Send(Lines.Take());
  }

 private:
  ByteSink Sink;
  PlainLines Lines;
};

}  // namespace

std::unique_ptr<Backend> MakePlainBackend(ByteSink sink, DisplayLook look,
                                          std::string_view heading) {
  return std::make_unique<PlainBackend>(sink, look, heading);
}

}  // namespace con
