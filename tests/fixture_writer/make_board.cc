// make_board DEMO FOLDER: writes the demo board (korvanex.cfg, msgbase/, data/,
// lists/AREAS.BBS, reports/) into FOLDER, which is created when missing.
// make_board BENCH FOLDER [MESSAGES [AREAS]]: writes the benchmark board instead
// (32000 messages over 200 areas unless told otherwise).
// make_board LARGEST FOLDER [AREAS]: writes the largest board the format allows, as an
// earlier run left it, with areas on boards 1 to AREAS (200 unless told otherwise).
// make_board CROWDED FOLDER [AREAS]: writes the same base by about 9000 authors, every
// message new, with areas on boards 1 to AREAS (200 unless told otherwise).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fixture_writer/fixture_writer.h"

int main(int argc, char** argv) {
  std::string_view kind = argc >= 3 ? argv[1] : "";
  if (kind == "DEMO" && argc == 3) {
    fixture::WriteDemoBoard(argv[2]);
    std::printf("Demo board written to %s\n", argv[2]);
    return 0;
  }
  if (kind == "BENCH" && argc <= 5) {
    int messages = argc >= 4 ? std::atoi(argv[3]) : 32000;
    int areas = argc >= 5 ? std::atoi(argv[4]) : 200;
    if (messages < 1 || messages > 32767 || areas < 1 || areas > 200) {
      std::fprintf(stderr, "make_board: 1 to 32767 messages, 1 to 200 areas\n");
      return 2;
    }
    fixture::WriteBenchmarkBoard(argv[2], messages, areas);
    std::printf("Benchmark board of %d messages in %d areas written to %s\n", messages, areas,
                argv[2]);
    return 0;
  }
  if ((kind == "LARGEST" || kind == "CROWDED") && argc <= 4) {
    int areas = argc >= 4 ? std::atoi(argv[3]) : 200;
    if (areas < 1 || areas > 200) {
      std::fprintf(stderr, "make_board: 1 to 200 areas\n");
      return 2;
    }
    if (kind == "LARGEST") {
      fixture::WriteLargestBoard(argv[2], areas);
    } else {
      fixture::WriteCrowdedBoard(argv[2], areas);
    }
    std::printf("%s board of %d messages in %d areas written to %s\n",
                kind == "LARGEST" ? "Largest" : "Crowded", fixture::kLargestMessages, areas,
                argv[2]);
    return 0;
  }
  std::fprintf(stderr,
               "usage: make_board DEMO FOLDER\n"
               "       make_board BENCH FOLDER [MESSAGES [AREAS]]\n"
               "       make_board LARGEST FOLDER [AREAS]\n"
               "       make_board CROWDED FOLDER [AREAS]\n");
  return 2;
}
