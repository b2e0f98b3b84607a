// Boards of tallies alone, as korvastat reads them: no message base to count, the tally
// files as a run of KORVANEX left them.
#include <string>
#include <string_view>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"

namespace fixture {

std::string TallyFileNameOf(std::string_view title) {
  std::string name;
  for (char c : title.substr(0, 20)) {  // the name field holds the blank before it
    const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (kept && name.size() < 15) name += c;
  }
  return name.substr(0, 8) + ".DAT";
}

void WriteHostileTallyBoard(const std::filesystem::path& folder) {
  const std::vector<AreaLine> areas = {{1, "<script>alert(1)</script>"},
                                       {2, "Quote\" & 'apos' <b>bold</b>"},
                                       {3, "=HYPERLINK(\"http://x\",\"y\")"},
                                       {4, "Empty area"}};
  WriteTestFolder(folder, TestConfig("<b>Bold</b> & \"Co\" BBS"), {}, areas);
  const std::vector<TallyPoster> posters = {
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
    WriteTallyFile(folder / "data" / TallyFileNameOf(areas[k].Name), 740394, posters);
}

}  // namespace fixture
