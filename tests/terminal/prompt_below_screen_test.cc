// The programs on a terminal larger than their screen (tmux at 100 by 40): whatever way
// a program ends, what the shell writes next starts on the row below the last row the
// program drew, never inside its screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console_testing.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"
#include "tests/terminal/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using terminal_test::ParseCapture;
using terminal_test::Quote;
using terminal_test::TmuxPane;
using terminal_test::WaitUntil;

// The file's text without the line ends at its end.
std::string ReadText(const fs::path& file) {
  std::string s = suite_test::FileText(file);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// The text of a pane row.
std::string RowText(const std::vector<std::vector<terminal_test::PaneCell>>& rows, size_t row) {
  std::string text;
  if (row == 0 || row > rows.size()) return text;
  for (const auto& cell : rows[row - 1]) text += terminal_test::Utf8Of(cell.CodePoint);
  return text;
}

struct Ending {
  const char* Name;
  std::string Setup;    // shell commands run first in the board folder
  std::string Program;  // then the program, with its arguments
  std::string Signal;   // sent once `Ready` shows; empty: none
  std::string Ready;    // a text on the screen when the program waits
  std::string ExitCode;
  int PromptRow;            // where the shell's next text starts
  int LastRow;              // a row of the program's screen still in place ...
  std::string LastRowText;  // ... with this text at its start
};

TEST(PromptBelowScreen, EveryWayOutLeavesTheCursorBelowTheLastRowDrawn) {
  ASSERT_TRUE(terminal_test::TmuxAvailable()) << "tmux is needed for this test";
  const std::string bin = fixture::BinFolder().string() + "/";
  const Ending endings[] = {
      {"korvanex run", "", bin + "korvanex /r", "", "", "0", 26, 22,
       "Thank you for using a Oskel-Quillmar product."},
      {"korvanex without korvanex.cfg", "rm korvanex.cfg", bin + "korvanex", "", "", "5", 26, 8,
       "KORVANEX.CFG Not found, exiting errorlevel 5"},
      {"korvanex error stop", "truncate -s 100 msgbase/MSGHDR.BBS", bin + "korvanex", "", "", "100",
       26, 19, "Runtime error 100 at "},
      {"pinmark, lines at the top only", "", bin + "pinmark", "", "", "0", 9, 8,
       "KORVANEX Last-read pointer set at message number 3"},
      {"korvacfg ended by SIGTERM", "", bin + "korvacfg", "TERM", "Enter Your Name", "143", 26, 24,
       "\u2591\u2591\u2591"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.Name);
    const fs::path folder = suite_test::MakeScratchFolder("prompt");
    fixture::Board board;
    board.Messages.resize(3);
    fixture::WriteTestFolder(folder, fixture::TestConfig(), board, {{1, "General"}});
    // The shell's own note of a signal ("Terminated") goes nowhere.
    const std::string command =
        "cd " + Quote(folder.string()) + " && { sh -c " +
        Quote("echo $$ > pid; " + (e.Setup.empty() ? "" : e.Setup + "; ") + "exec " + e.Program) +
        "; } 2>/dev/null; echo $? > rc.tmp; printf PROMPT; mv rc.tmp rc; exec sleep 600";
    TmuxPane pane(command, 100, 40);
    ASSERT_TRUE(pane.Started());
    if (!e.Signal.empty()) {
      ASSERT_TRUE(pane.WaitForText(e.Ready)) << pane.PlainCapture();
      const std::string pid = ReadText(folder / "pid");
      // The shell gave its process to the program.
      ASSERT_EQ(std::system(("kill -" + e.Signal + " " + pid).c_str()), 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder / "rc"); })) << pane.PlainCapture();
    EXPECT_EQ(ReadText(folder / "rc"), e.ExitCode);
    ASSERT_TRUE(pane.WaitForText("PROMPT")) << pane.PlainCapture();
    const auto rows = ParseCapture(pane.Capture());
    EXPECT_TRUE(RowText(rows, static_cast<size_t>(e.PromptRow)).starts_with("PROMPT"))
        << pane.PlainCapture();
    EXPECT_TRUE(RowText(rows, static_cast<size_t>(e.LastRow)).starts_with(e.LastRowText))
        << pane.PlainCapture();
    for (int row = 1; row < e.PromptRow; ++row) {
      EXPECT_EQ(RowText(rows, static_cast<size_t>(row)).find("PROMPT"), std::string::npos) << row;
    }
    fs::remove_all(folder);
  }
}

}  // namespace
