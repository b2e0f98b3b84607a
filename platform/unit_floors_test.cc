// The check of the platform's floors: the tree keeps to the list in DEVELOPING.md, and the
// check itself finds each way a small tree built here breaks its list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/command_output.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using suite_test::PutFile;
using suite_test::ScratchFolder;

suite_test::CommandOutput RunCheck(const fs::path& root) {
  return suite_test::RunCommand(std::string("bash ") + SUITE_SOURCE_DIR +
                                "/scripts/check_platform_units.sh '" + root.string() + "' 2>&1");
}

TEST(PlatformUnitFloors, TheTreeKeepsToItsList) {
  const suite_test::CommandOutput result = RunCheck(SUITE_SOURCE_DIR);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
}

// A tree of three units on two floors: `low` on the ground floor, `high` and `side` above.
void WriteTree(const fs::path& root, const std::string& list) {
  PutFile(root / "DEVELOPING.md", "# Developing\n\n### The floors of platform/\n\nIntro.\n\n" +
                                      list + "\nText after the list names `high` again.\n");
  PutFile(root / "platform/low.h", "#pragma once\n");
  PutFile(root / "platform/low.cc", "#include \"platform/low.h\"\n#include <vector>\n");
  PutFile(root / "platform/high.h", "#pragma once\n#include \"platform/low.h\"\n");
  PutFile(root / "platform/high.cc", "#include \"platform/high.h\"\n#include \"shared/x.h\"\n");
  PutFile(root / "platform/side.h", "#pragma once\n");
  // Tests may include anything.
  PutFile(root / "platform/low_test.cc", "#include \"platform/high.h\"\n");
}

TEST(PlatformUnitFloors, EachBreakOfTheListIsFound) {
  struct Case {
    const char* Label;
    const char* List;
    const char* File;  // written over the tree's own, if any
    const char* Content;
    int ExitCode;
    const char* Said;  // a part of the output
  };
  const Case cases[] = {
      {"the tree as it is", "1. `low`: the ground\n2. `high` `side`\n   (wrapped)\n", nullptr,
       nullptr, 0, "runs down the floors"},
      {"an item wrapped onto the next line", "1. `low`\n2. `high`\n   `side`\n", nullptr, nullptr,
       0, "runs down the floors"},
      {"a lower unit includes a higher one", "1. `low`\n2. `high` `side`\n", "platform/low.cc",
       "#include \"platform/high.h\"\n", 1, "platform/low.cc: includes platform/high.h (floor 2)"},
      {"units of one floor include each other", "1. `low`\n2. `high` `side`\n", "platform/side.h",
       "#include \"platform/high.h\"\n", 1, "not below its own floor 2"},
      {"a unit on no floor", "1. `low`\n2. `high`\n", nullptr, nullptr, 1,
       "platform/side.h: unit side is on no floor"},
      {"an include of an unlisted header", "1. `low`\n2. `high` `side`\n", "platform/high.cc",
       "#include \"platform/gone.h\"\n", 1, "includes platform/gone.h, a unit on no floor"},
      {"a unit listed twice", "1. `low`\n2. `high` `side` `low`\n", nullptr, nullptr, 1,
       "unit low is listed twice"},
      {"no list at all", "", nullptr, nullptr, 1, "no numbered list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    ScratchFolder folder;
    const fs::path root = fs::current_path();
    WriteTree(root, c.List);
    if (c.File != nullptr) PutFile(root / c.File, c.Content);
    const suite_test::CommandOutput result = RunCheck(root);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
    EXPECT_NE(result.Output.find(c.Said), std::string::npos) << result.Output;
  }
}

}  // namespace
