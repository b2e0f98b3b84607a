#include "tests/console/demo_screen.h"

#include "console/console.h"
#include "program_frame/status_header.h"

namespace demo {

void DrawDemoScreen() {
  frame::DrawStatusHeader(kDemoFreeBytes);
  con::SetTextAttr(0x1E);
  con::WriteLn("Console demo");
  con::PutTextAt(30, 7, 0x6C, "light red on brown");
  con::PutTextAt(30, 8, 0xF0, "black on bright white");
  con::PutMarkedText(30, 9, 0x4F, 0x4E, "marked ~Y~ / ~N~");
  con::PutTextAt(30, 10, 0x0A, "\x01\x02\x03\x7f \xb0\xb1\xb2\xdb \x84\x94\x81 \xe0\xe1");
  con::WindowSpec look;
  look.X1 = 50, look.Y1 = 12, look.X2 = 78, look.Y2 = 16;
  look.Frame = con::FrameStyle::Double;
  look.BorderAttr = 0x2E, look.BodyAttr = 0x2F, look.TitleAttr = 0x2D;
  look.Title = " Window ";
  look.RestoreOnClose = false;
  con::OpenWindow(look);
  con::PutTextAt(2, 2, 0x2F, "inside the frame");
  con::CloseWindow();
  con::ResetWindow();
  con::SetTextAttr(0x07);
  con::GotoXY(1, 6);
  con::WriteLn("Press keys; q ends");
}

}  // namespace demo
