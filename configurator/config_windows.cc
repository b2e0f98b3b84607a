// The windows of KORVACFG: their places, frames, colours and titles, and the texts
// written into them.
#include "configurator/config_windows.h"

#include "configurator/field_editors.h"

namespace cfg {
namespace {

// Builds the window descriptions for one run and asks its yes/no questions. Each builder starts
// from this helper, which sets place, frame and colours and turns the close icon off, then adds a
// title and decides whether closing puts back the screen beneath. The specs only describe a
// window; nothing is drawn until a caller passes one to con::OpenWindow, and that caller must also
// close it.
con::WindowSpec Window(int x1, int y1, int x2, int y2, con::FrameStyle frame, uint8_t border,
                       uint8_t body, uint8_t title, uint8_t icon) {
  con::WindowSpec window;
  window.X1 = x1;
  window.Y1 = y1;
  window.X2 = x2;
  window.Y2 = y2;
  window.Frame = frame;
  window.BorderAttr = border;
  window.BodyAttr = body;
  window.TitleAttr = title;
  window.IconAttr = icon;
  window.CloseIcon = false;
  return window;
}

}  // namespace

con::WindowSpec CreateFileWindow(CreateReason reason) {
  auto window = Window(10, 9, 65, 15, con::FrameStyle::Double, 0x4E, 0x4F, 0x4D, 0x4E);
  window.Title = reason == CreateReason::Missing
                     ? " QuillMar Echo Traffic Report Configuration "
                     : " QuillMar Hudson Messagebase Traffic Report Configuration ";
  window.RestoreOnClose = true;
  return window;
}

con::WindowSpec FormWindow() {
  auto window = Window(5, 5, 75, 23, con::FrameStyle::Single, 0x1D, 0x1D, 0x1D, 0x4E);
  window.Title = " Quillmar Hudson Messagebase Traffic Report Configuration ";
  window.RestoreOnClose = true;
  return window;
}

// RestoreOnClose is false, so the answered question is still on screen after SaveIfChanged closes
// the window.
con::WindowSpec SaveWindow() {
  auto window = Window(10, 9, 65, 13, con::FrameStyle::Double, 0x2E, 0x2F, 0x2D, 0x2E);
  window.Title = " QuillMar Hudson Messagebase Traffic Report Configuration ";
  window.RestoreOnClose = false;
  return window;
}

con::WindowSpec ClosingWindow() {
  auto window = Window(10, 7, 65, 14, con::FrameStyle::Double, 0x4E, 0x4F, 0x4D, 0x4E);
  window.Title = " Session Completed ";
  window.RestoreOnClose = false;
  return window;
}

char ReadYesNo() {
  for (;;) {
    int key = ReadEditorKey();  // an extended key's scan code is never taken as a letter
    // Without this exit the loop would have no way out once piped input runs dry; answering 'n'
    // means nothing is created or saved.
    if (key == con::kEndOfInput) return 'n';
    if (key == 'Y' || key == 'y') return 'y';
    if (key == 'N' || key == 'n') return 'n';
  }
}

// Leaves the window open, so the caller has to close it, as AskCreateFile does.
void ShowCreateQuestion(CreateReason reason) {
  con::OpenWindow(CreateFileWindow(reason));
  if (reason == CreateReason::Missing) {
    con::PutTextAt(15, 2, 0x4E, "KORVANEX.CFG file not found");
  } else {
    con::PutTextAt(5, 2, 0x4E, "There's a problem with the KORVANEX.CFG file");
  }
  con::PutMarkedText(16, 4, 0x4F, 0x4E, "Create New File? ~Y~ / ~N~ ");
}

// LoadOrCreateConfig gives up the run lock before this waits for a key, and takes it again only on
// 'y'.
char AskCreateFile(CreateReason reason) {
  ShowCreateQuestion(reason);
  char answer = ReadYesNo();
  con::CloseWindow();
  return answer;
}

}  // namespace cfg
