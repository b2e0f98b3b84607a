// The terminal backend: after every console operation the changed cells go out, and the
// place where the cursor ends at exit follows what the screen shows.
#include "console/backend.h"
#include "console/host_terminal.h"
#include "console/terminal_painter.h"

namespace con {
namespace {

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(ByteSink sink, DisplayLook look) : Sink(sink) {
    Painter.SetLook(look);
    if (Sink.ToHost()) {
      host::SetUpTerminal();
      FollowTerminalSize();
    }
  }

  bool ShowsAsItGoes() const override { return true; }

  void Show(const Screen& model) override {
    // A continue after a stop, or a resize: the terminal shows something else now.
    if (Sink.ToHost() && host::TakeRedrawRequest()) FollowTerminalSize();
    Sink.Send(Painter.Paint(model));
    if (Sink.ToHost()) {
      int row = 1;
      bool scroll = false;
      Painter.EndPosition(row, scroll);
      host::SetEndPosition(row, scroll);
    }
  }

 private:
  void FollowTerminalSize() {
    int columns = 0, rows = 0;
    host::TerminalSize(columns, rows);
    Painter.SetTerminalSize(columns, rows);
  }

  ByteSink Sink;
  TerminalPainter Painter;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(ByteSink sink, DisplayLook look) {
  return std::make_unique<TerminalBackend>(sink, look);
}

}  // namespace con
