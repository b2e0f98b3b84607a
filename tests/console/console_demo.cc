// console_demo [stop]: draws the demo screen, then writes a line for every key until
// "q" or the end of the input; with "stop" it ends with the run-time error stop instead.
#include <string>

#include "console/console.h"
#include "platform/dos.h"
#include "tests/console/demo_screen.h"

int main(int argc, char** argv) {
  con::Start();
  demo::DrawDemoScreen();
  if (argc > 1 && std::string(argv[1]) == "stop") dos::RunTimeError(dos::kFileNotFound);
  while (true) {
    int key = con::ReadKey();
    if (key == con::kEndOfInput || key == 'q') break;
    std::string line = "Key " + std::to_string(key);
    if (key == 0) line += " " + std::to_string(con::ReadKey());
    con::WriteLn(line);
  }
  con::WriteLn("Done");
  con::Finish();
  return 0;
}
