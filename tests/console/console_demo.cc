// console_demo [stop | files]: draws the demo screen, then writes a line for every key
// until "q" or the end of the input; with "stop" it ends with the run-time error stop
// of an open of MISSING.DAT instead. With "files" it first replaces OLD.DAT (the
// replacement left pending) and keeps NEW.DAT open as it is being created, so that a test
// can see what a signal or a failing write leaves in the current directory.
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/stop/dos_errors.h"
#include "tests/console/demo_screen.h"
#include "tests/support/file_reads.h"

using suite_test::WriteText;

int main(int argc, char** argv) {
  dos::SetProgramName("console_demo");
  std::string mode = argc > 1 ? argv[1] : "";
  con::Start();
  demo::DrawDemoScreen();
  if (mode == "stop") dos::OpenReadWrite("MISSING.DAT");
  dos::File unfinished;
  if (mode == "files") {
    dos::File replaced = dos::Create("OLD.DAT");
    WriteText(replaced, "new content");
    dos::CloseDeferred(replaced);
    unfinished = dos::Create("NEW.DAT");
    WriteText(unfinished, "new content");
    con::WriteLn("Files open");
  }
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
