// korvastat.names of any bytes: the parser never stops the program, a problem always
// comes with its line, every rule it keeps is one that a line can say, and the rules
// written out again as UTF-8 parse to the same rules.
#include <cstdint>
#include <string>

#include "exporter/export/export_fields.h"
#include "exporter/export/poster_names.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckRules(const exporter::NameRules& rules) {
  for (const auto& [spelling, person] : rules.Merged) {
    fuzz::Check(exporter::FoldedName(spelling) == spelling, "merged spellings are folded");
    fuzz::Check(rules.Written.count(person) == 1, "every person of a same line is written");
    fuzz::Check(rules.PersonOf(spelling) == person, "a spelling names its person");
  }
  for (const auto& [person, written] : rules.Written) {
    fuzz::Check(exporter::FoldedName(written) == person, "a person is his first spelling");
    fuzz::Check(!written.empty() && written.size() <= exporter::kLongestPosterName,
                "names of 1 to 35 characters");
  }
  for (uint16_t board : rules.PrivateBoards)
    fuzz::Check(board >= 1 && board <= 200, "private boards 1 to 200");
}

// The rules as lines of a UTF-8 file, same lines first.
std::string LinesOf(const exporter::NameRules& rules) {
  std::string lines;
  for (const auto& [person, written] : rules.Written) {
    lines += "same " + exporter::Utf8FromCp437(written);
    for (const auto& [spelling, of] : rules.Merged)
      if (of == person) lines += " = " + exporter::Utf8FromCp437(spelling);
    lines += "\n";
  }
  for (const std::string& robot : rules.Robots)
    lines += "robot " + exporter::Utf8FromCp437(robot) + "\n";
  for (uint16_t board : rules.PrivateBoards) lines += "private " + std::to_string(board) + "\n";
  for (const std::string& area : rules.PrivateAreas) lines += "private " + area + "\n";
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const exporter::NamesFile file = exporter::ParseNames(text);
  fuzz::Check((file.ProblemLine > 0) == !file.Problem.empty(), "a problem comes with its line");
  if (file.ProblemLine != 0) return 0;
  CheckRules(file.Rules);
  const exporter::NamesFile again = exporter::ParseNames(LinesOf(file.Rules));
  fuzz::Check(again.ProblemLine == 0, "the kept rules written out parse again");
  fuzz::Check(again.Rules.Merged == file.Rules.Merged && again.Rules.Robots == file.Rules.Robots &&
                  again.Rules.PrivateBoards == file.Rules.PrivateBoards &&
                  again.Rules.PrivateAreas == file.Rules.PrivateAreas,
              "the same rules again");
  return 0;
}
