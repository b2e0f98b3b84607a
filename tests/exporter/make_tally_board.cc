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

// The tally file KORVANEX keeps for an area title: the first 15 letters and digits, then
// the first 8 of those.
std::string TallyFileOf(std::string_view title) {
  std::string name;
  for (char c : title.substr(0, 20)) {  // the name field holds the blank before it
    const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (kept && name.size() < 15) name += c;
  }
  return name.substr(0, 8) + ".DAT";
}

void WriteHostileBoard(const std::filesystem::path& folder) {
  const std::vector<fixture::AreaLine> areas = {{1, "<script>alert(1)</script>"},
                                                {2, "Quote\" & 'apos' <b>bold</b>"},
                                                {3, "=HYPERLINK(\"http://x\",\"y\")"},
                                                {4, "Empty area"}};
  fixture::WriteTestFolder(folder, fixture::TestConfig("<b>Bold</b> & \"Co\" BBS"), {}, areas);
  const std::vector<fixture::TallyPoster> posters = {
      {"<script>alert(1)</script>", "2:280/1", 1200, 2400},
      {"<img src=x onerror=alert(2)>", "\"><svg onload=alert(3)>", 900, 900},
      {"=HYPERLINK(\"http://x\",\"y\")", "+1-2@SUM(A1)", 700, 1400},
      {"Ctl\x01\x07\x1B[31m\r\n</td></tr>", "@cmd", 500, 500},
      {"Bartholomew Maximilian Fitzgerald-", "2:280/1234.5678", 300, 900},
      {"J\x81rgen M\x81ller \x84\x94\x81 \xE1", "-1:2/3", 120, 130},
      {"&amp; &lt;not markup&gt; \\ \"q\"", "\x7F\xFF", 4, 4},
      {"javascript:alert(4)", "2:280/2", 1, 1},
  };
  for (size_t k = 0; k + 1 < areas.size(); ++k)
    fixture::WriteTallyFile(folder / "data" / TallyFileOf(areas[k].Name), 740394, posters);
}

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
    WriteHostileBoard(argv[2]);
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
