// What the terminal and plain backends send for the model's changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/console_testing.h"
#include "console/terminal_painter.h"
#include "platform/stop/dos_errors.h"
#include "shared/cp437_glyphs.h"

namespace con {
namespace {

// Without colours, a cell whose background is the lighter colour is shown in reverse.
TEST(Colours, PcIndexBecomesAnsiWithRedAndBlueSwapped) {
  struct Case {
    uint8_t Attr;
    const char* Sgr;
    bool Reverse;
  };
  const Case cases[] = {
      {0x1E, "\x1b[0;93;44m", false}, {0x07, "\x1b[0;37;40m", false},
      {0x2F, "\x1b[0;97;42m", false}, {0x20, "\x1b[0;30;42m", true},
      {0x4E, "\x1b[0;93;41m", false}, {0x31, "\x1b[0;34;46m", true},
      {0x0A, "\x1b[0;92;40m", false}, {0x6C, "\x1b[0;91;43m", false},
      {0xF0, "\x1b[0;30;107m", true}, {0x98, "\x1b[0;90;104m", true},
      {0x5D, "\x1b[0;95;45m", false}, {0x00, "\x1b[0;30;40m", false},
      {0x70, "\x1b[0;30;47m", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrOfAttr(c.Attr), c.Sgr) << int{c.Attr};
    EXPECT_EQ(MonochromeSgrOfAttr(c.Attr), c.Reverse ? "\x1b[0;7m" : "\x1b[0m") << int{c.Attr};
  }
}

// Only a terminal whose TERM can place the cursor gets the terminal backend; a pipe or
// a log file gets plain lines whatever TERM says.
TEST(BackendChoice, TerminalOnlyWhenStandardOutputIsOneAndTermPlacesTheCursor) {
  struct Case {
    bool StdoutIsTerminal;
    const char* Term;
    BackendKind Kind;
  };
  const Case cases[] = {
      {true, "xterm-256color", BackendKind::Terminal},
      {true, "linux", BackendKind::Terminal},
      {true, "screen", BackendKind::Terminal},
      {true, "dumb", BackendKind::Plain},
      {true, "", BackendKind::Plain},
      {true, nullptr, BackendKind::Plain},
      {false, "xterm-256color", BackendKind::Plain},
      {false, "dumb", BackendKind::Plain},
      {false, nullptr, BackendKind::Plain},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseBackend(c.StdoutIsTerminal, c.Term), c.Kind)
        << c.StdoutIsTerminal << " " << (c.Term != nullptr ? c.Term : "(unset)");
  }
}

// Each kind starts its own backend: the same line is kept only in the model, becomes a
// plain line, or is painted with cursor moves.
TEST(BackendChoice, EachKindSendsTheLineItsOwnWay) {
  struct Case {
    BackendKind Kind;
    std::string Sent;
  };
  const Case cases[] = {
      {BackendKind::Memory, ""},
      {BackendKind::Plain, "hello\n"},
      {BackendKind::Terminal, "hello\x1b[2;1H"},  // after the first paint of blanks
  };
  for (const Case& c : cases) {
    StartCapture(c.Kind);
    TakeCapturedOutput();
    WriteLn("hello");
    std::string sent = TakeCapturedOutput();
    Finish();
    sent += TakeCapturedOutput();
    EXPECT_EQ(sent, c.Sent) << static_cast<int>(c.Kind);
    EXPECT_EQ(RowText(1).substr(0, 5), "hello") << static_cast<int>(c.Kind);
  }
}

TEST(TerminalBackend, SendsOnlyChangedCellsAndColoursWhenTheyChange) {
  StartCapture(BackendKind::Terminal);
  std::string first = TakeCapturedOutput();
  // The first paint writes all 2000 cells as blanks, never an erase.
  std::string glyphs = std::regex_replace(first, std::regex("\x1b\\[[0-9;? ]*[A-Za-z]"), "");
  EXPECT_EQ(glyphs, std::string(2000, ' '));
  EXPECT_EQ(first.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(first.find("\x1b[K"), std::string::npos);
  PutTextAt(5, 3, 0x1E, "ab");
  std::string out = TakeCapturedOutput();
  EXPECT_EQ(out, "\x1b[3;5H\x1b[0;93;44mab\x1b[1;1H");
  PutTextAt(7, 3, 0x1E, std::string("\xb1", 1));
  EXPECT_EQ(TakeCapturedOutput(), "\x1b[3;7H\u2592\x1b[1;1H") << "same colour: no colour code";
  PutTextAt(5, 3, 0x1E, "aX");
  EXPECT_EQ(TakeCapturedOutput(), "\x1b[3;6HX\x1b[1;1H");
  GotoXY(10, 10);
  EXPECT_EQ(TakeCapturedOutput(), "\x1b[10;10H");
  Write("");
  EXPECT_EQ(TakeCapturedOutput(), "") << "nothing changed, nothing sent";
  SetCursorShape(5, 9);
  EXPECT_EQ(TakeCapturedOutput(), "\x1b[2 q\x1b[?25h");
  SetCursorShape(8, 9);
  EXPECT_EQ(TakeCapturedOutput(), "\x1b[4 q\x1b[?25h");
  SetCursorShape(32, 0);
  EXPECT_EQ(TakeCapturedOutput(), "\x1b[?25l");
  Finish();
}

// Every escape sequence of a terminal backend's output, in order.
std::vector<std::string> SequencesOf(const std::string& out) {
  std::vector<std::string> found;
  const std::regex sequence("\x1b\\[[0-9;? ]*[A-Za-z]");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), sequence);
       it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

TEST(TerminalBackend, WithoutColourOnlyResetAndReverseButTheSameTextAndPlaces) {
  StartCapture(BackendKind::Terminal, {}, DisplayLook{false, true});
  const std::string first = TakeCapturedOutput();
  PutTextAt(5, 3, 0x1E, "ab");     // yellow on blue: plain
  PutTextAt(5, 4, 0x70, "cd");     // black on grey: reverse
  PutTextAt(7, 4, 0x20, "e");      // black on green: still reverse, nothing new sent
  PutTextAt(8, 4, 0x4F, "f\xb1");  // bright white on red: plain again
  const std::string out = TakeCapturedOutput();
  Finish();
  // The blanks of the first paint sent the plain look already.
  EXPECT_EQ(out,
            "\x1b[3;5Hab\x1b[1;1H"
            "\x1b[4;5H\x1b[0;7mcd\x1b[1;1H"
            "\x1b[4;7He\x1b[1;1H"
            "\x1b[4;8H\x1b[0mf\u2592\x1b[1;1H");
  for (const std::string& sequence : SequencesOf(first + out)) {
    const bool colourless =
        sequence.back() != 'm' || sequence == "\x1b[0m" || sequence == "\x1b[0;7m";
    EXPECT_TRUE(colourless) << sequence.substr(1);
  }
}

TEST(TerminalBackend, NonUtf8LocaleGetsAsciiStandIns) {
  StartCapture(BackendKind::Terminal, {}, DisplayLook{true, false});
  const std::string first = TakeCapturedOutput();
  PutTextAt(1, 2, 0x07, "\xc9\xcd\xbb\xba\xda\xc4\xbf\xb3\xc8\xbc\xc0\xd9\xc3\xb4\xc5");
  PutTextAt(1, 3, 0x07,
            "\xb0\xb1\xb2\xdb\xdc\xdf \x81\x82\x8e\x94\xa4\xe1 \x01\x10\x1b\x18\x7f\xff.");
  const std::string out = TakeCapturedOutput();
  Finish();
  // Each glyph is one byte wide, so no placement follows a picture glyph; the blanks
  // were there already.
  EXPECT_EQ(out,
            "\x1b[2;1H+-+|+-+|+++++++\x1b[1;1H"
            "\x1b[3;1H::####\x1b[3;8HueAonB\x1b[3;15H?><^? .\x1b[1;1H");
  for (char c : first + out) {
    EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << "a byte above ASCII";
  }
  for (int b = 0; b < 256; ++b) {
    const std::string_view glyph = cp437::GlyphAscii(static_cast<uint8_t>(b));
    ASSERT_EQ(glyph.size(), 1u) << b;
    EXPECT_TRUE(glyph[0] >= 0x20 && glyph[0] < 0x7F) << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(glyph[0], b);
    }
  }
}

TEST(TerminalBackend, ScrollingRepaintsTheRowsInsteadOfScrollingTheTerminal) {
  StartCapture(BackendKind::Terminal);
  GotoXY(1, 25);
  TakeCapturedOutput();
  WriteLn("x");
  std::string out = TakeCapturedOutput();
  EXPECT_EQ(out, "\x1b[24;1Hx\x1b[25;1H");
  EXPECT_EQ(out.find('\n'), std::string::npos) << "no line feed ever reaches the terminal";
  EXPECT_EQ(out.find("\x1b"
                     "D"),
            std::string::npos);
  Finish();
}

TEST(TerminalBackend, PictureGlyphsAreFollowedByACursorPlacement) {
  StartCapture(BackendKind::Terminal);
  TakeCapturedOutput();
  PutTextAt(1, 2, 0x07,
            "\x01"
            "b");
  EXPECT_EQ(TakeCapturedOutput(), "\x1b[2;1H\u263A\x1b[2;2Hb\x1b[1;1H");
  Finish();
}

struct PlainCase {
  const char* Name;
  std::function<void()> Draw;
  std::string Lines;
};

TEST(PlainBackend, LineOutputBecomesLinesAndARowRewrittenInPlaceOneLine) {
  const PlainCase cases[] = {
      {"only line output goes out",
       [] {
         PutTextAt(1, 1, 0x2F, "header, not written");
         OpenWindow(WindowSpec{});
         CloseWindow();
         WriteLn("Scanning area ALPHA");
         Write("partial");
         GotoXY(1, 10);  // a cursor move ends a line that holds text
         GotoXY(1, 11);  // and an empty one writes nothing
         WriteLn("box \xb1\xc9");
         WriteLn();
         Write("left open");
       },
       "Scanning area ALPHA\npartial\nbox \u2592\u2554\n\nleft open\n"},
      {"a counter written again and again at one place gives its last value",
       [] {
         GotoXY(1, 17);
         Write("          Scanning ALPHA");
         GotoXY(1, 19);
         ClrEol();
         for (int count = 1; count <= 12; ++count) {
           GotoXY(1, 19);
           WriteLn("Area 7 Number of posters = " + std::to_string(count));
         }
         WriteLn("Writing Summary Report.");
       },
       "          Scanning ALPHA\nArea 7 Number of posters = 12\nWriting Summary Report.\n"},
      {"a rewrite after a clear shows the new text only",
       [] {
         GotoXY(1, 17);
         Write("Writing report for LONGERNAME");
         GotoXY(1, 17);
         ClrEol();
         Write("Scanning B");
       },
       "Scanning B\n"},
      {"a clear on another row makes the held line final",
       [] {
         GotoXY(1, 17);
         Write("Writing report for ALPHA");
         WriteLn();
         GotoXY(1, 1);
         ClrEol();
         GotoXY(1, 17);
         ClrEol();
         Write("Scanning BETA");
       },
       "Writing report for ALPHA\nScanning BETA\n"},
      {"a row cleared and left empty keeps what it showed",
       [] {
         GotoXY(1, 17);
         Write("Scanning ALPHA");
         GotoXY(1, 17);
         ClrEol();
         GotoXY(1, 20);
         WriteLn("done");
       },
       "Scanning ALPHA\ndone\n"},
      {"a CR goes back over the row, a BS over one byte",
       [] {
         Write("abcdef\rXY");
         WriteLn();
         Write("ab\x08X\x07");
         Write("\rover");
         WriteLn("!");
       },
       "XYcdef\nover!\n"},
      {"text placed further right on the row joins it",
       [] {
         GotoXY(1, 8);
         Write("1");
         GotoXY(12, 8);
         Write("30");
         GotoXY(3, 8);
         Write("x");
       },
       "1 x        30\n"},
      {"lines that scroll up are lines of their own",
       [] {
         GotoXY(1, 25);
         WriteLn("one");
         WriteLn("two");
         WriteLn("two");
         GotoXY(1, 24);
         Write("three");  // over the second "two", which stands on row 24 now
       },
       "one\ntwo\nthree\n"},
      {"a cleared screen makes every line final",
       [] {
         Write("first");
         ClrScr();
         Write("second");
       },
       "first\nsecond\n"},
  };
  for (const PlainCase& c : cases) {
    StartCapture(BackendKind::Plain);
    c.Draw();
    Finish();
    EXPECT_EQ(TakeCapturedOutput(), c.Lines) << c.Name;
  }
}

TEST(PlainBackend, ErrorStopLineFollowsTheHeldCounter) {
  StartCapture(BackendKind::Plain);
  for (int count = 1; count <= 3; ++count) {
    GotoXY(1, 19);
    WriteLn("Area 1 Number of posters = " + std::to_string(count));
  }
  EXPECT_EQ(TakeCapturedOutput(), "") << "the counter may still change";
  WriteLn("Runtime error 100 at 0000:0000.");
  Finish();
  EXPECT_EQ(TakeCapturedOutput(),
            "Area 1 Number of posters = 3\nRuntime error 100 at 0000:0000.\n");
}

// The error stop's line (written through the platform's line writer) starts a line of
// its own in a log; on a terminal it stays where the cursor was, as on the screen.
TEST(PlainBackend, ErrorStopLineStartsALineOfItsOwn) {
  StartCapture(BackendKind::Plain);
  WriteLn("Area 1 Number of posters = 2");
  Write("Writing report for General");
  dos::WriteNoticeLine("Runtime error 003 at 0000:0000.");
  Finish();
  EXPECT_EQ(TakeCapturedOutput(),
            "Area 1 Number of posters = 2\nWriting report for General\n"
            "Runtime error 003 at 0000:0000.\n");
  StartMemory();
  Write("Writing report for General");
  dos::WriteNoticeLine("Runtime error 003 at 0000:0000.");
  EXPECT_EQ(RowText(1).substr(0, 57), "Writing report for GeneralRuntime error 003 at 0000:0000.");
  Finish();
}

// A log line goes out after everything before it in a log, and never reaches the screen.
TEST(LogLine, OnlyThePlainBackendWritesIt) {
  StartCapture(BackendKind::Plain);
  Write("Thank you");
  WriteLogLine("KORVANEX 1.40 done: it.");
  Finish();
  EXPECT_EQ(TakeCapturedOutput(), "Thank you\nKORVANEX 1.40 done: it.\n");
  for (BackendKind kind : {BackendKind::Terminal, BackendKind::Memory}) {
    StartCapture(kind);
    Write("Thank you");
    const std::string screen = ScreenText();
    TakeCapturedOutput();
    WriteLogLine("KORVANEX 1.40 done: it.");
    EXPECT_EQ(TakeCapturedOutput(), "") << static_cast<int>(kind);
    EXPECT_EQ(ScreenText(), screen) << static_cast<int>(kind);
    Finish();
  }
}

TEST(PlainBackend, AsciiLookWritesStandIns) {
  StartCapture(BackendKind::Plain, {}, DisplayLook{true, false});
  WriteLn("box \xb0\xb1\xb2\xc9\xcd\xbb\xb3 \x84\x9a\x10");
  Finish();
  EXPECT_EQ(TakeCapturedOutput(), "box ::#+-+| aU>\n");
}

TEST(PlainBackend, NoEscapeByteWhateverIsWritten) {
  StartCapture(BackendKind::Plain);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  WriteLn(all);
  SetCursorShape(5, 9);
  FillScreen(0xB0, 0x0A);
  Finish();
  std::string out = TakeCapturedOutput();
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_FALSE(out.empty());
}

}  // namespace
}  // namespace con

namespace con {
namespace {

TEST(TerminalPainter, SmallerTerminalClipsTheScreen) {
  Screen screen;
  screen = Screen{};
  TerminalPainter painter;
  painter.SetTerminalSize(40, 10);
  std::string first = painter.Paint(screen);
  EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 40 * 10 + 1);  // "ESC[0 q"
  CellRef(screen, 41, 1) = Cell{'x', 0x07};
  CellRef(screen, 1, 11) = Cell{'y', 0x07};
  CellRef(screen, 40, 10) = Cell{'z', 0x07};
  screen.CursorX = 70;
  screen.CursorY = 20;
  EXPECT_EQ(painter.Paint(screen), "\x1b[10;40Hz\x1b[10;40H") << "off-terminal cells are not sent";
}

// Where the cursor goes at the end: the start of the row below the lowest row that
// shows anything, by a line feed from the terminal's last row when there is no row below.
TEST(TerminalPainter, EndPositionIsBelowTheLastRowDrawn) {
  struct Case {
    const char* Name;
    int TerminalColumns, TerminalRows;
    int TextRow;    // a text in 0x07 on this row (0: none)
    int ColourRow;  // blanks in 0x1F on this row (0: none)
    int EndRow;
    bool Scroll;
  };
  const Case cases[] = {
      {"blank screen", 80, 25, 0, 0, 1, false},
      {"lines at the top", 80, 25, 6, 0, 7, false},
      {"coloured blanks count", 100, 40, 6, 12, 13, false},
      {"whole screen on a taller terminal", 100, 40, 3, 25, 26, false},
      {"whole screen on 25 rows", 80, 25, 3, 25, 25, true},
      {"clipped by a smaller terminal", 80, 10, 20, 10, 10, true},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen = Screen{};
    if (c.TextRow > 0) CellRef(screen, 1, c.TextRow) = Cell{'x', 0x07};
    if (c.ColourRow > 0) CellRef(screen, 80, c.ColourRow) = Cell{' ', 0x1F};
    TerminalPainter painter;
    painter.SetTerminalSize(c.TerminalColumns, c.TerminalRows);
    painter.Paint(screen);
    int row = 0;
    bool scroll = false;
    painter.EndPosition(row, scroll);
    EXPECT_EQ(row, c.EndRow) << c.Name;
    EXPECT_EQ(scroll, c.Scroll) << c.Name;
  }
}

}  // namespace
}  // namespace con
