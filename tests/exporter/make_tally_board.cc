// Writes boards of tallies for korvastat's timings and page checks:
//   make_tally_board FOLDER [AREAS [POSTERS [MESSAGES]]]     defaults: 200 1024 32000
// the generated message base of the benchmark and AREAS areas whose tally files hold
// POSTERS posters each, or
//   make_tally_board --hostile FOLDER
// a small board whose board name, area titles, names and addresses try to become markup,
// formulas or control sequences, with names long enough to be cut in a chart.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"

namespace {

void WriteLargeBoard(const std::filesystem::path& folder, int areas, int posters, int messages) {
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
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::string_view(argv[1]) == "--hostile" && argc < 3)) {
    std::fprintf(stderr,
                 "usage: make_tally_board FOLDER [AREAS [POSTERS [MESSAGES]]]\n"
                 "       make_tally_board --hostile FOLDER\n");
    return 1;
  }
  if (std::string_view(argv[1]) == "--hostile") {
    fixture::WriteHostileTallyBoard(argv[2]);
    std::printf("Hostile board written to %s\n", argv[2]);
    return 0;
  }
  const int areas = argc > 2 ? std::atoi(argv[2]) : 200;
  const int posters = argc > 3 ? std::atoi(argv[3]) : 1024;
  const int messages = argc > 4 ? std::atoi(argv[4]) : 32000;
  WriteLargeBoard(argv[1], areas, posters, messages);
  std::printf("Tally board written to %s: %d areas of %d posters\n", argv[1], areas, posters);
  return 0;
}
