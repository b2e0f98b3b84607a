// The demo with its standard output in a file: plain lines, not one escape byte.
#include <gtest/gtest.h>

#include <string>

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
                 " stop < /dev/null > out.txt");
  EXPECT_EQ(rc, 2);
  std::string out = ReadFile(folder / "out.txt");
  EXPECT_TRUE(out.starts_with("Console demo\nPress keys; q ends\nRuntime error 002 at ")) << out;
  EXPECT_TRUE(out.ends_with(".\n")) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
