// Writes a board for timing korvastat against KORVANEX: the generated message base of
// the benchmark, and 200 areas whose tally files hold 1024 posters each.
//   make_tally_board FOLDER [AREAS [POSTERS [MESSAGES]]]     defaults: 200 1024 32000
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_tally_board FOLDER [AREAS [POSTERS [MESSAGES]]]\n");
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  const int areas = argc > 2 ? std::atoi(argv[2]) : 200;
  const int posters = argc > 3 ? std::atoi(argv[3]) : 1024;
  const int messages = argc > 4 ? std::atoi(argv[4]) : 32000;
  fixture::WriteBenchmarkBoard(folder, messages, areas);
  for (int area = 1; area <= areas; ++area) {
    std::vector<fixture::TallyPoster> tally;
    for (int k = 0; k < posters; ++k) {
      const uint16_t posts = static_cast<uint16_t>(1 + (k * 7919 + area * 31) % 40);
      tally.push_back({"Poster " + std::to_string(k) + (k % 5 == 0 ? " M\x81ller" : ""),
                       "2:" + std::to_string(100 + k % 900) + "/" + std::to_string(1 + k / 900),
                       posts, static_cast<uint16_t>(posts * (1 + k % 4))});
    }
    char name[32];
    std::snprintf(name, sizeof name, "Echo%03d.DAT", area);
    fixture::WriteTallyFile(folder / "data" / name, 740394, tally);
  }
  std::printf("Tally board written to %s: %d areas of %d posters\n", folder.c_str(), areas,
              posters);
  return 0;
}
