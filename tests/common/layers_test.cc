// The check of the tree's layers: the tree keeps to them, and the check finds each way a
// small tree built here breaks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/command_output.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using suite_test::PutFile;

suite_test::CommandOutput RunCheck(const fs::path& root) {
  return suite_test::RunCommand(std::string("bash ") + SUITE_SOURCE_DIR +
                                "/scripts/check_layers.sh '" + root.string() + "' 2>&1");
}

TEST(Layers, TheTreeKeepsToThem) {
  const suite_test::CommandOutput result = RunCheck(SUITE_SOURCE_DIR);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
}

// One source and one CMakeLists.txt per folder, each using only what lies below it.
void WriteTree(const fs::path& root) {
  PutFile(root / "platform/files.h", "#pragma once\n#include <string>\n");
  PutFile(root / "platform/CMakeLists.txt", "suite_folder(LIB suite_platform)\n");
  PutFile(root / "shared/record.h", "#pragma once\n#include \"platform/files.h\"\n");
  PutFile(root / "shared/CMakeLists.txt", "suite_folder(LIB suite_shared LIBS suite_platform)\n");
  PutFile(root / "reporter/run.cc", "#include \"shared/record.h\"\n#include \"reporter/run.h\"\n");
  PutFile(root / "reporter/CMakeLists.txt",
          "suite_folder(LIB reporter_lib PROGRAM korvanex LIBS suite_shared)\n");
  PutFile(root / "exporter/export.cc", "#include \"shared/record.h\"\n");
  PutFile(root / "exporter/CMakeLists.txt",
          "suite_folder(LIB exporter_lib PROGRAM korvastat LIBS suite_shared\n"
          "             TEST_LIBS reporter_lib)\n");
  // Tests may include anything.
  PutFile(root / "platform/files_test.cc", "#include \"reporter/run.h\"\n");
}

TEST(Layers, EachBreakIsFound) {
  struct Case {
    const char* Label;
    const char* File;  // written over the tree's own, if any
    const char* Content;
    int ExitCode;
    const char* Said;  // a part of the output
  };
  const Case cases[] = {
      {"the tree as it is", nullptr, nullptr, 0, "keeps to the layers"},
      {"the ground floor includes a higher folder", "platform/files.h",
       "#include \"shared/record.h\"\n", 1, "platform/files.h: includes shared/record.h"},
      {"a program includes another program", "exporter/export.cc", "#include \"reporter/run.h\"\n",
       1, "exporter/export.cc: includes reporter/run.h"},
      {"a program links another program's library", "exporter/CMakeLists.txt",
       "suite_folder(LIB exporter_lib LIBS reporter_lib suite_shared)\n", 1,
       "exporter/CMakeLists.txt: links reporter_lib"},
      {"a lower folder links a higher one", "platform/CMakeLists.txt",
       "suite_folder(LIB suite_platform LIBS suite_shared)\n", 1,
       "platform/CMakeLists.txt: links suite_shared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    suite_test::ScratchFolder folder;
    const fs::path root = fs::current_path();
    WriteTree(root);
    if (c.File != nullptr) PutFile(root / c.File, c.Content);
    const suite_test::CommandOutput result = RunCheck(root);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
    EXPECT_NE(result.Output.find(c.Said), std::string::npos) << result.Output;
  }
}

}  // namespace
