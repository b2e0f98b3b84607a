#include "tests/support/file_reads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

namespace suite_test {
namespace {

namespace fs = std::filesystem;

// Only a to z fold: a name that differs in any other byte is another file.
TEST(FindCaseBlindTest, LettersFoldOtherBytesDoNot) {
  const fs::path folder = MakeScratchFolder("case-blind");
  PutFile(folder / "GeneralD.DAT", "x");
  PutFile(folder / "caf\x82.rpt", "y");
  struct Case {
    std::string Name;
    std::string Found;  // "" for none
  };
  const Case cases[] = {
      {"generald.dat", "GeneralD.DAT"},
      {"GENERALD.DAT", "GeneralD.DAT"},
      {"GeneralD.DA", ""},
      {"GeneralD.DAT ", ""},
      {"CAF\x82.RPT", "caf\x82.rpt"},
      {"caf\xa2.rpt", ""},
  };
  for (const Case& c : cases) {
    const fs::path found = FindCaseBlind(folder, c.Name);
    EXPECT_EQ(found.empty() ? "" : found.filename().string(), c.Found) << c.Name;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace suite_test
