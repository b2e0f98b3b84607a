// KORVACFG in a real terminal: the built program under tmux at 80 by 25, driven with real
// key presses, its screen read back with colours, then the bytes it saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/configurator/tmux_screen.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using tmux_screen::Screen;
using tmux_screen::Utf8;

// Form interior positions on the whole screen.
int FormX(int column) { return column + 5; }
int FormY(int row) { return row + 5; }

// Text (code page 437) at a place, every cell in one attribute.
testing::AssertionResult Shows(const Screen& screen, int column, int row, const std::string& text,
                               int attr = -1) {
  std::string found = screen.Text(column, row, static_cast<int>(text.size()));
  if (found != Utf8(text)) {
    return testing::AssertionFailure() << "at column " << column << " row " << row << ": \""
                                       << found << "\", wanted \"" << Utf8(text) << "\"";
  }
  for (int i = 0; attr >= 0 && i < static_cast<int>(text.size()); ++i) {
    int cellAttr = screen.At(column + i, row).Attr;
    if (cellAttr != attr) {
      return testing::AssertionFailure()
             << "column " << column + i << " row " << row << " attribute " << std::hex << cellAttr
             << ", wanted " << attr;
    }
  }
  return testing::AssertionSuccess();
}

std::string Dump(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= static_cast<int>(screen.Rows.size()); ++row) {
    text += screen.Text(1, row, 80) + "\n";
  }
  return text;
}

std::string Shade(int count) { return std::string(static_cast<size_t>(count), '\xB0'); }

class KorvacfgScreen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal_test::TmuxAvailable()) << "tmux is needed for this test and was not found";
    Root = suite_test::MakeScratchFolder("korvacfg_tmux");
    Board = Root / "board";
    fs::path drive = Board / "dosdevices" / "c:";
    fs::create_directories(drive / "RA" / "MSGBASE");
    fixture::WriteBytes(drive / "RA" / "MSGBASE" / "MSGHDR.BBS", {});
    fixture::WriteBytes(drive / "RA" / "AREAS.BBS", {});
  }
  void TearDown() override { fs::remove_all(Root, Ignored); }

  // Waits for a text, failing with the screen when it does not come.
  Screen Expect(const tmux_screen::Session& session, int column, int row, const std::string& text,
                int attr = -1) {
    Screen screen;
    bool seen =
        session.WaitFor([&](const Screen& s) { return Shows(s, column, row, text, attr); }, screen);
    EXPECT_TRUE(seen) << "waited for \"" << Utf8(text) << "\" at column " << column << " row "
                      << row << "\n"
                      << Dump(screen);
    return screen;
  }

  fs::path Root, Board;
  std::error_code Ignored;
};

// The create question over the start screen. Each wait is for the last thing drawn, so
// the rest of the picture is there too.
void CheckCreateQuestion(const Screen& s) {
  EXPECT_TRUE(Shows(s, 25, 11, "KORVANEX.CFG file not found", 0x4E));
  EXPECT_TRUE(Shows(s, 26, 13, "Create New File? ", 0x4E));
  EXPECT_TRUE(Shows(s, 43, 13, "Y", 0x4F));
  EXPECT_TRUE(Shows(s, 47, 13, "N", 0x4F));
  EXPECT_NE(s.Text(1, 9, 80).find(" QuillMar Echo Traffic Report Configuration "),
            std::string::npos);
  EXPECT_TRUE(Shows(s, 10, 9, "\xC9", 0x4E));
  EXPECT_TRUE(Shows(s, 1, 1, "    0     ", 0x2F));
  EXPECT_TRUE(Shows(s, 1, 24, Shade(20), 0x0A));
}

// The form window with its fixed texts, field 1 open and empty.
void CheckFormOpened(const Screen& s) {
  EXPECT_TRUE(Shows(s, 5, 5, "\xDA", 0x1D));
  EXPECT_TRUE(Shows(s, 75, 23, "\xD9", 0x1D));
  EXPECT_TRUE(Shows(s, FormX(15), FormY(2), "Version 1.40 - Fri, Jul  3, 1992", 0x1C));
  EXPECT_TRUE(Shows(s, FormX(5), FormY(4), "Enter Your Name: ", 0x1F));
  EXPECT_TRUE(Shows(s, FormX(5), FormY(8),
                    "Enter Report Starting Date: Month         Day       Year", 0x1F));
  EXPECT_TRUE(Shows(s, FormX(5), FormY(12), "Enter Path to AREAS.BBS", 0x1F));
  EXPECT_TRUE(Shows(s, FormX(29), FormY(12), "or MESSAGES.RA if TALVERIN.EXE IS used.", 0x1D));
  EXPECT_TRUE(Shows(s, FormX(5), FormY(14), "Enter Directory for Report Summary: ", 0x1F));
  EXPECT_TRUE(Shows(s, FormX(40), FormY(15), "Press ", 0x1B));
  EXPECT_TRUE(Shows(s, FormX(46), FormY(15), "F10", 0x1C));
  EXPECT_TRUE(Shows(s, FormX(49), FormY(15), " to accept data.", 0x1B));
  EXPECT_TRUE(Shows(s, FormX(28), FormY(4), Shade(25), 0x1E));
}

// The save question in its green window.
void CheckSaveQuestion(const Screen& s) {
  EXPECT_TRUE(Shows(s, 25, 11, "Save New Data? ", 0x2E));
  EXPECT_TRUE(Shows(s, 40, 11, "Y", 0x2F));
  EXPECT_TRUE(Shows(s, 10, 9, "\xC9", 0x2E));
}

// The closing window, and the farewell in the form's field attribute, `up` rows higher
// than the program drew them.
void CheckClosingWindow(const Screen& s, int up) {
  EXPECT_TRUE(Shows(s, 30, 20 - up, " Have a good 'un ", 0x1E));
  EXPECT_TRUE(Shows(s, 15, 9 - up, "Thank you for using a ", 0x4E));
  EXPECT_TRUE(Shows(s, 37, 9 - up, "Oskel-Quillmar", 0x4F));
  EXPECT_NE(s.Text(1, 7 - up, 80).find(" Session Completed "), std::string::npos);
}

// The record the session below saves, byte for byte.
std::vector<uint8_t> SavedRecord() {
  std::vector<uint8_t> expected(276, 0);
  auto text = [&](size_t offset, const std::string& value) {
    expected[offset] = static_cast<uint8_t>(value.size());
    for (size_t i = 0; i < value.size(); ++i) expected[offset + 1 + i] = uint8_t(value[i]);
  };
  auto number = [&](size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) expected[offset + i] = uint8_t(value >> (8 * i));
  };
  const uint8_t version[] = {0x81, 0x33, 0x33, 0x33, 0x33, 0x33};
  for (size_t i = 0; i < 6; ++i) expected[i] = version[i];
  text(6, "Version");
  number(32, 727825);
  text(36, "Joe Sysop");
  text(62, "Test Board");
  text(88, "2:280/100");
  text(114, "");
  number(140, 728067);  // 30 February 1993 counts on to 2 March
  text(144, "C:\\RA\\MSGBASE");
  text(170, "C:\\RA\\MSGBASE");  // left with PgDn: normalised too
  text(196, "C:\\RA\\");         // never opened
  text(222, "C:\\FD\\STAT");
  text(248, "C:\\FD\\STAT");
  return expected;
}

TEST_F(KorvacfgScreen, CreateEditAndSaveWithRealKeys) {
  tmux_screen::Session session(fixture::BinFolder() / "korvacfg", Board, Root / "rc");
  ASSERT_TRUE(session.Started());
  CheckCreateQuestion(Expect(session, 26, 13, "Create New File? Y / N "));
  session.SendText("y");
  CheckFormOpened(Expect(session, FormX(28), FormY(4), Shade(25), 0x1E));

  session.SendText("Joe Sysop");  // typed afresh: a blank stays behind the cursor
  Expect(session, FormX(28), FormY(4), "Joe Sysop " + Shade(15));
  session.SendKeys("Enter");
  Expect(session, FormX(28), FormY(5), Shade(25));
  session.SendText("Test Board");
  session.SendKeys("Down");
  Expect(session, FormX(28), FormY(6), Shade(25));
  session.SendKeys("Tab");
  Expect(session, FormX(28), FormY(7), "()" + Shade(23));
  session.SendText("2:280/100");
  session.SendKeys("Enter");
  session.SendText("2");
  Expect(session, FormX(40), FormY(8), "2     ", 0x1E);  // typed, not the opening value
  session.SendKeys("Enter");
  session.SendText("30");
  session.SendKeys("Tab");
  session.SendText("1993");
  session.SendKeys("Enter");
  Screen s = Expect(session, FormX(44), FormY(10), "C:\\RA\\MSGBASE\\" + Shade(11));
  EXPECT_TRUE(Shows(s, FormX(28), FormY(5), "Test Board ", 0x1E));
  EXPECT_TRUE(Shows(s, FormX(63), FormY(8), "1993", 0x1E));

  // Esc in the year puts its value back and moves on to field 8.
  session.SendKeys("Up");
  session.SendText("1");
  Expect(session, FormX(63), FormY(8), "1     ");
  session.SendKeys("Escape");
  Expect(session, FormX(63), FormY(8), "1993  ");

  session.SendKeys("Enter");  // field 8 loses its trailing backslash
  s = Expect(session, FormX(44), FormY(11), "C:\\RA\\MSGBASE\\" + Shade(11));
  EXPECT_TRUE(Shows(s, FormX(44), FormY(10), "C:\\RA\\MSGBASE ", 0x1E));
  session.SendKeys("NPage");  // to field 12
  Expect(session, FormX(44), FormY(14), "C:\\FD\\STAT\\" + Shade(14));
  session.SendKeys("PPage");  // to field 1
  Expect(session, FormX(28), FormY(4), "Joe Sysop" + Shade(16));
  session.SendKeys("Up");  // round to field 12
  Expect(session, FormX(28), FormY(4), "Joe Sysop ");
  session.SendKeys("Up");  // field 12 is checked on leaving: C:\FD\STAT does not exist
  s = Expect(session, FormX(44), FormY(13), "C:\\FD\\STAT\\" + Shade(14), 0x1E);  // field 11
  EXPECT_TRUE(Shows(s, FormX(10), FormY(16), "I can not find that directory.", 0x1E));

  session.SendKeys("F10");
  CheckSaveQuestion(Expect(session, 25, 11, "Save New Data? Y / N "));
  session.SendText("y");

  Screen ignored;
  ASSERT_TRUE(session.WaitFor(
      [&](const Screen&) { return fs::exists(Root / "rc") && fs::file_size(Root / "rc") > 0; },
      ignored));
  std::vector<uint8_t> rc = suite_test::ReadBytes(Root / "rc");
  EXPECT_EQ(std::string(rc.begin(), rc.end()), "0\n");
  // The screen fills all 25 rows of the terminal, so the cursor's way to the row below
  // it scrolled everything up by one: the closing window stays in view above the cursor.
  CheckClosingWindow(session.Capture(), 1);
  EXPECT_EQ(session.Display("#{cursor_x} #{cursor_y}"), "0 24");
  EXPECT_EQ(suite_test::ReadBytes(Board / "korvanex.cfg"), SavedRecord());
}

}  // namespace

namespace {

// A person at a terminal that can't place the cursor is told so in one line, and nothing
// is drawn or written; with the keys piped in, KORVACFG runs as in a script.
TEST(KorvacfgDumbTerminal, RefusesInOneLineUnlessTheKeysArePipedIn) {
  ASSERT_TRUE(terminal_test::TmuxAvailable()) << "tmux is needed for this test and was not found";
  const std::string korvacfg = terminal_test::Quote((fixture::BinFolder() / "korvacfg").string());
  struct Case {
    const char* Name;
    std::string Run;
    std::string ExitCode, Shown;
  };
  const Case cases[] = {
      {"dumb", "TERM=dumb " + korvacfg, "1",
       "korvacfg: this terminal (TERM=dumb) can't place the cursor; run KORVACFG in a "
       "terminal such as xterm, or pipe its keys in"},
      {"unset", "env -u TERM " + korvacfg, "1", "korvacfg: this terminal (TERM is not set)"},
      {"empty", "TERM= " + korvacfg, "1", "korvacfg: this terminal (TERM is empty)"},
      // Keys piped in: the create question is answered, and the farewell is a plain line.
      {"keys piped in", "printf N | TERM=dumb " + korvacfg, "0", " Have a good 'un "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = suite_test::MakeScratchFolder("korvacfg_dumb");
    terminal_test::TmuxPane pane("cd " + terminal_test::Quote(folder.string()) + " && " + c.Run +
                                     "; echo $? > rc.tmp; mv rc.tmp rc; exec sleep 600",
                                 160, 25);  // wide enough for the line not to wrap
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(terminal_test::WaitUntil([&] { return fs::exists(folder / "rc"); }))
        << pane.PlainCapture();
    std::vector<uint8_t> rc = suite_test::ReadBytes(folder / "rc");
    EXPECT_EQ(std::string(rc.begin(), rc.end()), c.ExitCode + "\n");
    const std::string screen = pane.PlainCapture();
    EXPECT_NE(screen.find(c.Shown), std::string::npos) << screen;
    EXPECT_EQ(pane.Display("#{wrap_flag} #{cursor_flag}"), "1 1");
    EXPECT_EQ(suite_test::EntriesOf(folder), (std::set<std::string>{"rc"}));
    fs::remove_all(folder);
  }
}

}  // namespace
