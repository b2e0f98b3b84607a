// The demo on a real terminal (a private tmux server at 80 by 25): the screen shows the
// model's cells and colours, keys are decoded, and every way out leaves the terminal as
// it was found.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"
#include "shared/cp437_glyphs.h"
#include "tests/console/demo_screen.h"
#include "tests/console/test_shell.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using terminal_test::ParseCapture;
using terminal_test::PcAttrOf;
using terminal_test::TmuxPane;
using terminal_test::WaitUntil;

// The demo run by a shell that notes its process id and exit code and the terminal
// mode afterwards, then writes AFTER at the cursor and stays, so the pane can be read.
struct DemoRun {
  std::filesystem::path Folder;
  std::string Command;

  explicit DemoRun(const std::string& name, const std::string& arguments = {})
      : Folder(suite_test::MakeScratchFolder("console_test_" + name)) {
    std::string demo = console_test::DemoPath() + " " + arguments;
    // The shell outlives a Ctrl-C or Ctrl-Z (its traps), while the demo gets the default.
    // No core file of a signal that dumps one may land in the folder, and the shell's
    // note of how the demo ended ("Terminated") goes nowhere, while the demo's own
    // standard error stays on the pane.
    // (dash writes that note to the standard error of the command, bash to the group's.)
    Command = "cd " + Folder.string() + " && ulimit -c 0 && trap : INT TSTP && " +
              "{ sh -c 'echo $$ > pid; exec " + demo + " 2>&4' 2>/dev/null; } 4>&2 2>/dev/null; " +
              "echo $? > rc.tmp; stty -a > stty.txt; printf AFTER; mv rc.tmp rc; exec sleep 600";
  }
  ~DemoRun() { std::filesystem::remove_all(Folder); }

  bool WaitForExit() const {
    return WaitUntil([&] { return std::filesystem::exists(Folder / "rc"); });
  }
  std::string ExitCode() const {
    std::string rc = suite_test::FileText(Folder / "rc");
    while (!rc.empty() && rc.back() == '\n') rc.pop_back();
    return rc;
  }
  std::string Pid() const {
    std::string pid = suite_test::FileText(Folder / "pid");
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    return pid;
  }
};

void RequireTmux() {
  ASSERT_TRUE(terminal_test::TmuxAvailable())
      << "tmux is needed for the console's terminal tests and was not found";
}

// Every cell of the pane against the demo screen drawn on the memory backend.
void ExpectPaneShowsDemoScreen(const TmuxPane& pane) {
  con::StartMemory();
  demo::DrawDemoScreen();
  auto rows = ParseCapture(pane.Capture());
  ASSERT_EQ(rows.size(), 25u);
  int wrong = 0;
  for (int row = 1; row <= con::kRows; ++row) {
    const auto& cells = rows[static_cast<size_t>(row - 1)];
    ASSERT_EQ(cells.size(), 80u) << "row " << row;
    for (int column = 1; column <= con::kColumns; ++column) {
      con::Cell want = con::CellAt(column, row);
      const auto& got = cells[static_cast<size_t>(column - 1)];
      bool same = got.CodePoint == cp437::GlyphCodePoint(want.Char) && PcAttrOf(got) == want.Attr;
      EXPECT_TRUE(same) << "row " << row << " column " << column << ": pane U+" << std::hex
                        << static_cast<uint32_t>(got.CodePoint) << " attr " << PcAttrOf(got)
                        << ", model byte " << int{want.Char} << " attr " << int{want.Attr};
      if (!same && ++wrong > 10) return;
    }
  }
}

// The demo's window reaches down to row 16, and no key line of a test gets below it: a
// demo that ends leaves the cursor at the start of row 17.
constexpr int kBelowDemoScreen = 17;

// After the demo: cooked mode with echo, colours reset, auto-wrap, and the cursor at the
// start of the row below the screen, whatever way the demo ended.
void ExpectTerminalPutBack(const TmuxPane& pane, const DemoRun& run,
                           int afterRow = kBelowDemoScreen) {
  std::string stty = suite_test::FileText(run.Folder / "stty.txt");
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icrnl"), std::string::npos) << stty;
  ASSERT_TRUE(pane.WaitForText("AFTER"));
  auto rows = ParseCapture(pane.Capture());
  ASSERT_GE(rows.size(), static_cast<size_t>(afterRow));
  const auto& cells = rows[static_cast<size_t>(afterRow - 1)];
  ASSERT_GE(cells.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(cells[i].CodePoint, static_cast<char32_t>("AFTER"[i])) << "row " << afterRow;
    EXPECT_EQ(cells[i].Foreground, -1) << "colours not reset";
    EXPECT_EQ(cells[i].Background, -1) << "colours not reset";
  }
  EXPECT_EQ(pane.Display("#{wrap_flag} #{cursor_flag}"), "1 1");
}

TEST(DemoOnTerminal, ShowsTheModelDecodesKeysAndPutsTheTerminalBack) {
  RequireTmux();
  DemoRun run("keys");
  TmuxPane pane(run.Command);
  ASSERT_TRUE(pane.WaitForText("Press keys; q ends")) << pane.PlainCapture();
  ExpectPaneShowsDemoScreen(pane);
  EXPECT_EQ(pane.Display("#{wrap_flag}"), "0") << "auto-wrap is off while the console runs";
  std::string tty = pane.Display("#{pane_tty}");
  ASSERT_TRUE(WaitUntil([&] {
    std::string mode =
        console_test::Shell("stty -a -F " + tty + " > " + (run.Folder / "raw.txt").string()) == 0
            ? suite_test::FileText(run.Folder / "raw.txt")
            : "";
    return mode.find("-icanon") != std::string::npos;
  })) << "raw mode while reading keys";
  std::string raw = suite_test::FileText(run.Folder / "raw.txt");
  EXPECT_NE(raw.find("-echo "), std::string::npos) << raw;
  EXPECT_TRUE(std::regex_search(raw, std::regex("(^|\\s)isig\\s")))
      << "Ctrl-C must still work: " << raw;
  EXPECT_EQ(raw.find("-isig"), std::string::npos) << raw;

  pane.SendKeys("Escape");  // alone: waited for until it shows, longer than the Esc wait
  ASSERT_TRUE(pane.WaitForText("Key 27")) << pane.PlainCapture();
  pane.SendKeys("Up");
  ASSERT_TRUE(pane.WaitForText("Key 0 72")) << pane.PlainCapture();
  pane.SendKeys("F10");
  ASSERT_TRUE(pane.WaitForText("Key 0 68")) << pane.PlainCapture();
  pane.SendKeys("BSpace Enter");
  ASSERT_TRUE(pane.WaitForText("Key 13")) << pane.PlainCapture();
  EXPECT_NE(pane.PlainCapture().find("Key 8"), std::string::npos);
  pane.SendKeys("q");
  ASSERT_TRUE(run.WaitForExit());
  EXPECT_EQ(run.ExitCode(), "0");
  // Six rows of the demo, five key lines and "Done" on row 12, inside the window's rows.
  ExpectTerminalPutBack(pane, run);
}

TEST(DemoOnTerminal, CtrlCPutsTheTerminalBackAndEndsBySignal) {
  RequireTmux();
  DemoRun run("ctrlc");
  TmuxPane pane(run.Command);
  ASSERT_TRUE(pane.WaitForText("Press keys; q ends")) << pane.PlainCapture();
  pane.SendKeys("C-c");
  ASSERT_TRUE(run.WaitForExit());
  EXPECT_EQ(run.ExitCode(), "130");
  ExpectTerminalPutBack(pane, run);
}

// The report on standard error comes after the terminal is put back: below the error
// line, in the terminal's own colours, wrapped by the terminal like any shell output.
TEST(DemoOnTerminal, ErrorStopWritesItsLineAtTheCursorAndPutsTheTerminalBack) {
  RequireTmux();
  DemoRun run("stop", "stop");
  TmuxPane pane(run.Command);
  ASSERT_TRUE(run.WaitForExit());
  EXPECT_EQ(run.ExitCode(), "2");
  ASSERT_TRUE(pane.WaitForText("Runtime error 002 at ")) << pane.PlainCapture();
  auto rows = ParseCapture(pane.Capture());
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(rows[6][0].CodePoint, U'R');
  EXPECT_EQ(PcAttrOf(rows[6][0]), 0x07);
  auto RowText = [](const auto& cells) {
    std::string text;
    for (const auto& cell : cells)
      text += cell.CodePoint < 0x80 ? static_cast<char>(cell.CodePoint) : '?';
    return text;
  };
  // The report follows the rows the demo drew, below the screen, after the cursor left it.
  const std::string report = "console_demo: can't open MISSING.DAT (";
  size_t reportRow = 7;
  while (reportRow < rows.size() && RowText(rows[reportRow]).rfind(report, 0) != 0) ++reportRow;
  ASSERT_LT(reportRow, rows.size()) << pane.PlainCapture();
  for (size_t i = 0; i < report.size(); ++i) {
    EXPECT_EQ(rows[reportRow][i].Foreground, -1) << "column " << i + 1;
  }
  const std::string here = std::filesystem::canonical(run.Folder).string();
  const size_t reportLength =
      report.size() + here.size() + std::string("/MISSING.DAT): ").size() +
      std::string("file not found: there is no file MISSING.DAT in ").size() + here.size();
  ExpectTerminalPutBack(
      pane, run, static_cast<int>(reportRow) + 1 + static_cast<int>((reportLength + 79) / 80));
}

TEST(DemoOnTerminal, StopPutsTheTerminalBackAndContinueRedrawsTheScreen) {
  RequireTmux();
  DemoRun run("tstp");
  TmuxPane pane(run.Command);
  ASSERT_TRUE(pane.WaitForText("Press keys; q ends")) << pane.PlainCapture();
  std::string tty = pane.Display("#{pane_tty}");
  pane.SendKeys("C-z");
  ASSERT_TRUE(WaitUntil([&] { return pane.Display("#{wrap_flag}") == "1"; }))
      << "a stopped program leaves the terminal as it was found";
  // Spoil the screen while the demo is stopped; continuing must draw it again.
  console_test::Shell("printf '\\033[1;1HSPOILT\\033[10;30HSPOILT' > " + tty);
  ASSERT_TRUE(pane.WaitForText("SPOILT"));
  ASSERT_EQ(console_test::Shell("kill -CONT " + run.Pid()), 0);
  ASSERT_TRUE(WaitUntil([&] { return pane.PlainCapture().find("SPOILT") == std::string::npos; }))
      << pane.PlainCapture();
  ExpectPaneShowsDemoScreen(pane);
  EXPECT_EQ(pane.Display("#{wrap_flag}"), "0");
  pane.SendKeys("q");
  ASSERT_TRUE(run.WaitForExit());
  EXPECT_EQ(run.ExitCode(), "0");
  ExpectTerminalPutBack(pane, run);
}

// Every ending signal, sent while a replacement is pending and a creation is open: the
// terminal is put back, the old file stays, no temporary file is left, and the program
// ends by the signal itself.
TEST(DemoOnTerminal, EveryEndingSignalPutsTheTerminalBackAndLeavesNoTemporaryFile) {
  RequireTmux();
  struct Case {
    const char* Name;
    int Number;
  } const cases[] = {
      {"INT", SIGINT},   {"TERM", SIGTERM}, {"HUP", SIGHUP},   {"QUIT", SIGQUIT},
      {"USR1", SIGUSR1}, {"ALRM", SIGALRM}, {"XCPU", SIGXCPU}, {"SEGV", SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DemoRun run(std::string("signal_") + c.Name, "files");
    suite_test::PutFile(run.Folder / "OLD.DAT", "old");
    TmuxPane pane(run.Command);
    ASSERT_TRUE(pane.WaitForText("Files open")) << pane.PlainCapture();
    ASSERT_EQ(console_test::Shell(std::string("kill -") + c.Name + " " + run.Pid()), 0);
    ASSERT_TRUE(run.WaitForExit());
    EXPECT_EQ(run.ExitCode(), std::to_string(128 + c.Number));
    ExpectTerminalPutBack(pane, run);
    EXPECT_EQ(suite_test::AllEntriesOf(run.Folder),
              (std::set<std::string>{"OLD.DAT", "pid", "rc", "stty.txt"}));
    EXPECT_EQ(suite_test::FileText(run.Folder / "OLD.DAT"), "old");
  }
}

}  // namespace
