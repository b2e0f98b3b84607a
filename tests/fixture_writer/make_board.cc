// make_board DEMO FOLDER: writes the demo board (korvanex.cfg, msgbase/, data/,
// lists/AREAS.BBS, reports/) into FOLDER, which is created when missing.
#include <cstdio>
#include <string_view>

#include "tests/fixture_writer/fixture_writer.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "DEMO") {
    std::fprintf(stderr, "usage: make_board DEMO FOLDER\n");
    return 2;
  }
  fixture::WriteDemoBoard(argv[2]);
  std::printf("Demo board written to %s\n", argv[2]);
  return 0;
}
