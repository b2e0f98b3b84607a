// The demo with its standard output in a file: plain lines, not one escape byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/console/test_shell.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

using console_test::DemoPath;
using console_test::Shell;

TEST(DemoIntoAFile, WritesPlainLinesOfLineOutputOnly) {
  auto folder = suite_test::MakeScratchFolder("console_test_plain");
  suite_test::PutFile(folder / "keys", "a\x1b[A\x1b\r\nq");
  // TERM names a real terminal, but the output is a file: the plain backend is chosen.
  int rc = Shell("cd " + folder.string() + " && TERM=xterm " + DemoPath() + " < keys > out.txt");
  EXPECT_EQ(rc, 0);
  std::string out = suite_test::FileText(folder / "out.txt");
  EXPECT_EQ(out, "Console demo\nPress keys; q ends\nKey 97\nKey 0 72\nKey 27\nKey 13\nDone\n");
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(DemoIntoAFile, EndOfInputEndsTheKeyLoop) {
  auto folder = suite_test::MakeScratchFolder("console_test_eof");
  int rc = Shell("cd " + folder.string() + " && " + DemoPath() + " < /dev/null > out.txt");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(suite_test::FileText(folder / "out.txt"), "Console demo\nPress keys; q ends\nDone\n");
  std::filesystem::remove_all(folder);
}

TEST(DemoIntoAFile, ErrorStopLineIsAPlainLineAndTheExitCodeIsTheError) {
  auto folder = suite_test::MakeScratchFolder("console_test_stop");
  int rc = Shell("cd " + folder.string() + " && TERM=xterm " + DemoPath() +
                 " stop < /dev/null > out.txt 2> err.txt");
  EXPECT_EQ(rc, 2);
  std::string out = suite_test::FileText(folder / "out.txt");
  EXPECT_TRUE(out.starts_with("Console demo\nPress keys; q ends\nRuntime error 002 at ")) << out;
  EXPECT_TRUE(out.ends_with(".\n")) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  // Standard error gets the one line that says which file and why.
  const std::string here = std::filesystem::canonical(folder).string();
  EXPECT_EQ(suite_test::FileText(folder / "err.txt"),
            "console_demo: can't open MISSING.DAT (" + here + "/MISSING.DAT): file not found: " +
                "there is no file MISSING.DAT in " + here + "\n");
  std::filesystem::remove_all(folder);
}

// A normal end with a replacement still pending and a creation still open: neither
// takes the old file's place, and no temporary file stays behind.
TEST(DemoIntoAFile, NormalEndLeavesNoTemporaryFile) {
  auto folder = suite_test::MakeScratchFolder("console_test_files");
  suite_test::PutFile(folder / "OLD.DAT", "old");
  int rc = Shell("cd " + folder.string() + " && " + DemoPath() + " files < /dev/null > out.txt");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(suite_test::FileText(folder / "out.txt"),
            "Console demo\nPress keys; q ends\nFiles open\nDone\n");
  EXPECT_EQ(suite_test::AllEntriesOf(folder), (std::set<std::string>{"OLD.DAT", "out.txt"}));
  EXPECT_EQ(suite_test::FileText(folder / "OLD.DAT"), "old");
  std::filesystem::remove_all(folder);
}

// A write beyond the file-size limit is a write that does not fit: the error stop with
// 101, the old file kept, no temporary file left (and not death by SIGXFSZ).
TEST(DemoIntoAFile, WriteBeyondTheFileSizeLimitIsTheDiskFullStop) {
  auto folder = suite_test::MakeScratchFolder("console_test_fsize");
  suite_test::PutFile(folder / "OLD.DAT", "old");
  // Only the demo runs under the limit; its output goes through a pipe, which has none.
  int rc = Shell("cd " + folder.string() + " && { (ulimit -f 0; exec " + DemoPath() +
                 " files < /dev/null); echo $? > rc; } | cat > out.txt");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(suite_test::FileText(folder / "rc"), "101\n");
  std::string out = suite_test::FileText(folder / "out.txt");
  EXPECT_TRUE(out.starts_with("Console demo\nPress keys; q ends\nRuntime error 101 at ")) << out;
  EXPECT_EQ(suite_test::AllEntriesOf(folder), (std::set<std::string>{"OLD.DAT", "out.txt", "rc"}));
  EXPECT_EQ(suite_test::FileText(folder / "OLD.DAT"), "old");
  std::filesystem::remove_all(folder);
}

}  // namespace
