// The demo with its standard output in a file: plain lines, not one escape byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/console/test_shell.h"

namespace {

using console_test::DemoPath;
using console_test::ReadFile;
using console_test::ScratchFolder;
using console_test::Shell;
using console_test::WriteFile;

TEST(DemoIntoAFile, WritesPlainLinesOfLineOutputOnly) {
  auto folder = ScratchFolder("plain");
  WriteFile(folder / "keys", "a\x1b[A\x1b\r\nq");
  // TERM names a real terminal, but the output is a file: the plain backend is chosen.
  int rc = Shell("cd " + folder.string() + " && TERM=xterm " + DemoPath() + " < keys > out.txt");
  EXPECT_EQ(rc, 0);
  std::string out = ReadFile(folder / "out.txt");
  EXPECT_EQ(out, "Console demo\nPress keys; q ends\nKey 97\nKey 0 72\nKey 27\nKey 13\nDone\n");
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(DemoIntoAFile, EndOfInputEndsTheKeyLoop) {
  auto folder = ScratchFolder("eof");
  int rc = Shell("cd " + folder.string() + " && " + DemoPath() + " < /dev/null > out.txt");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadFile(folder / "out.txt"), "Console demo\nPress keys; q ends\nDone\n");
  std::filesystem::remove_all(folder);
}

TEST(DemoIntoAFile, ErrorStopLineIsAPlainLineAndTheExitCodeIsTheError) {
  auto folder = ScratchFolder("stop");
  int rc = Shell("cd " + folder.string() + " && TERM=xterm " + DemoPath() +
                 " stop < /dev/null > out.txt 2> err.txt");
  EXPECT_EQ(rc, 2);
  std::string out = ReadFile(folder / "out.txt");
  EXPECT_TRUE(out.starts_with("Console demo\nPress keys; q ends\nRuntime error 002 at ")) << out;
  EXPECT_TRUE(out.ends_with(".\n")) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  // Standard error gets the one line that says which file and why.
  const std::string here = std::filesystem::canonical(folder).string();
  EXPECT_EQ(ReadFile(folder / "err.txt"), "console_demo: can't open MISSING.DAT (" + here +
                                              "/MISSING.DAT): file not found: " +
                                              "there is no file MISSING.DAT in " + here + "\n");
  std::filesystem::remove_all(folder);
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A normal end with a replacement still pending and a creation still open: neither
// takes the old file's place, and no temporary file stays behind.
TEST(DemoIntoAFile, NormalEndLeavesNoTemporaryFile) {
  auto folder = ScratchFolder("files");
  WriteFile(folder / "OLD.DAT", "old");
  int rc = Shell("cd " + folder.string() + " && " + DemoPath() + " files < /dev/null > out.txt");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadFile(folder / "out.txt"), "Console demo\nPress keys; q ends\nFiles open\nDone\n");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"OLD.DAT", "out.txt"}));
  EXPECT_EQ(ReadFile(folder / "OLD.DAT"), "old");
  std::filesystem::remove_all(folder);
}

// A write beyond the file-size limit is a write that does not fit: the error stop with
// 101, the old file kept, no temporary file left (and not death by SIGXFSZ).
TEST(DemoIntoAFile, WriteBeyondTheFileSizeLimitIsTheDiskFullStop) {
  auto folder = ScratchFolder("fsize");
  WriteFile(folder / "OLD.DAT", "old");
  // Only the demo runs under the limit; its output goes through a pipe, which has none.
  int rc = Shell("cd " + folder.string() + " && { (ulimit -f 0; exec " + DemoPath() +
                 " files < /dev/null); echo $? > rc; } | cat > out.txt");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadFile(folder / "rc"), "101\n");
  std::string out = ReadFile(folder / "out.txt");
  EXPECT_TRUE(out.starts_with("Console demo\nPress keys; q ends\nRuntime error 101 at ")) << out;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"OLD.DAT", "out.txt", "rc"}));
  EXPECT_EQ(ReadFile(folder / "OLD.DAT"), "old");
  std::filesystem::remove_all(folder);
}

}  // namespace
