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

// One source and one CMakeLists.txt per folder, each using only what lies below it; inside
// platform/ and exporter/ topic folders that do the same among themselves.
void WriteTree(const fs::path& root) {
  PutFile(root / "platform/host/paths.h", "#pragma once\n#include <string>\n");
  PutFile(root / "platform/files/files.h", "#pragma once\n#include \"platform/host/paths.h\"\n");
  PutFile(root / "platform/CMakeLists.txt", "suite_folder(LIB suite_platform)\n");
  PutFile(root / "shared/record.h", "#pragma once\n#include \"platform/files/files.h\"\n");
  PutFile(root / "shared/CMakeLists.txt", "suite_folder(LIB suite_shared LIBS suite_platform)\n");
  PutFile(root / "reporter/run.cc", "#include \"shared/record.h\"\n#include \"reporter/run.h\"\n");
  PutFile(root / "reporter/CMakeLists.txt",
          "suite_folder(LIB reporter_lib PROGRAM korvanex LIBS suite_shared)\n");
  PutFile(root / "exporter/export/export.h", "#pragma once\n#include \"shared/record.h\"\n");
  PutFile(root / "exporter/page/page.cc", "#include \"exporter/export/export.h\"\n");
  PutFile(root / "exporter/packet/packet.h", "#pragma once\n");
  PutFile(root / "exporter/main.cc",
          "#include \"exporter/page/page.h\"\n#include \"exporter/packet/packet.h\"\n");
  PutFile(root / "exporter/CMakeLists.txt",
          "suite_folder(LIB exporter_lib PROGRAM korvastat LIBS suite_shared\n"
          "             TEST_LIBS reporter_lib)\n");
  // Tests may include anything.
  PutFile(root / "platform/host/paths_test.cc",
          "#include \"reporter/run.h\"\n#include \"platform/files/files.h\"\n");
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
      {"the ground floor includes a higher folder", "platform/files/files.h",
       "#include \"shared/record.h\"\n", 1, "platform/files/files.h: includes shared/record.h"},
      {"a program includes another program", "exporter/page/page.cc",
       "#include \"reporter/run.h\"\n", 1, "exporter/page/page.cc: includes reporter/run.h"},
      {"a program links another program's library", "exporter/CMakeLists.txt",
       "suite_folder(LIB exporter_lib LIBS reporter_lib suite_shared)\n", 1,
       "exporter/CMakeLists.txt: links reporter_lib"},
      {"a lower folder links a higher one", "platform/CMakeLists.txt",
       "suite_folder(LIB suite_platform LIBS suite_shared)\n", 1,
       "platform/CMakeLists.txt: links suite_shared"},
      {"a lower topic includes a higher one", "platform/host/paths.h",
       "#include \"platform/files/files.h\"\n", 1,
       "platform/host/paths.h: includes platform/files/files.h, a topic (platform/files/) not "
       "below its own (platform/host/)"},
      {"topics of one rank include each other", "exporter/packet/packet.h",
       "#include \"exporter/page/page.h\"\n", 1,
       "a topic (exporter/page/) not below its own (exporter/packet/)"},
      {"a topic includes the program above it", "exporter/export/export.h",
       "#include \"exporter/command_line.h\"\n", 1, "a topic (exporter/) not below its own"},
      {"a source outside the topic folders", "platform/loose.h", "#pragma once\n", 1,
       "platform/loose.h: stands in platform/, which is no ranked topic folder"},
      {"a topic folder without a rank", "platform/misc/odd.h", "#pragma once\n", 1,
       "platform/misc/odd.h: stands in platform/misc/, which is no ranked topic folder"},
      {"an include of a header in no ranked topic", "platform/files/files.h",
       "#include \"platform/misc/odd.h\"\n", 1, "which is in no ranked topic folder"},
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
