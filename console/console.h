// The PC text console: an 80 by 25 screen model of code-page-437 bytes and attributes,
// with the cursor, the current text attribute, the output window and the cursor shape.
// Every program draws into the model; a backend shows it (terminal), turns its line
// output into plain lines (not a terminal), or only keeps it (tests).
//
// Positions are column and row counted from 1. While an output window is set, every
// position passed in counts from the window's top left cell and output is clipped to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace con {

constexpr int kColumns = 80;
constexpr int kRows = 25;

struct Cell {
  uint8_t Char = ' ';
  uint8_t Attr = 0x07;
};

struct CursorShape {
  int Top = 6;  // scan lines of the text-mode cursor
  int Bottom = 7;
};

// Scan codes of the extended keys, as ReadKey gives them after a 0.
constexpr int kScanF10 = 68;
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPgUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPgDn = 81;
constexpr int kScanIns = 82;
constexpr int kScanDel = 83;

// The DOS code of "no more keys" when standard input is a pipe that has ended.
constexpr int kEndOfInput = -1;

// ---- lifetime -------------------------------------------------------------------------

// What the output can show: colours, and glyphs as UTF-8 or as ASCII stand-ins.
struct DisplayLook {
  bool Colour = true;
  bool Utf8 = true;
};
// The look the environment asks for: no colour when NO_COLOR is set and not empty;
// ASCII stand-ins when the character set of the locale (LC_ALL, else LC_CTYPE, else
// LANG) is not UTF-8. A locale that is not installed counts as UTF-8 when its name says
// so ("en_US.UTF-8", "de_DE.utf8").
DisplayLook LookFromEnvironment();

// Standard output and input are terminals, but TERM (unset, empty or "dumb") names none
// that can place the cursor: a person at a terminal on which no screen can be drawn.
bool OnTerminalWithoutCursorControl();

// The first line of the plain backend's output, a log's heading (program, version, date
// and time of the run); set before Start. The terminal backend does not show it.
void SetLogHeading(std::string_view line);
// A line for a log alone (what a run did, at its end): the plain backend writes it on a
// line of its own after everything written before; the terminal and the screen model
// never show it.
void WriteLogLine(std::string_view line);
// Picks the backend from standard output: the terminal backend when it is a terminal
// and TERM is set and not "dumb", otherwise plain lines, both in the look of the
// environment. Installs the error-stop line writer and the restore-on-every-way-out
// handlers. On a terminal, the cursor ends at the start of the row below the screen.
void Start();
// Puts the terminal back as it was found (SGR 0, auto-wrap, cursor shape and
// visibility, cursor at the model's cursor, input mode). Safe to call twice.
void Finish();

// ---- console (line output at the cursor) ----------------------------------------------

uint8_t TextAttr();
void SetTextAttr(uint8_t attr);
void ClrScr();  // the window, in the current attribute; cursor to 1,1
void ClrEol();  // from the cursor to the window's right edge
void GotoXY(int column, int row);
int WhereX();
int WhereY();
// Teletype output: bytes 7, 8, 10 and 13 act, every other byte is a glyph; wraps at the
// window's right edge and scrolls only the window.
void Write(std::string_view text);
void WriteLn(std::string_view text = {});
// GotoXY(column, row) and WriteLn(text), for a row written over again and again (a
// counter): the console holds the newest text and applies it when anything else is
// done with the console, and on a terminal also when the last rewrite that went out is
// 40 ms old; so a row rewritten many times costs about what its last state costs. The
// screen, the cursor and the lines that go out are those of doing each one at once.
void RewriteRow(int column, int row, std::string_view text);
void SetWindow(int x1, int y1, int x2, int y2);  // whole-screen corners
void ResetWindow();                              // the whole screen again
void SetCursorShape(int top, int bottom);

// One key: a byte 1 to 255, or 0 followed (on the next call) by the scan code of an
// extended key, or kEndOfInput.
int ReadKey();

// ---- the screen kit -------------------------------------------------------------------

// A text at a column and row in an attribute; the cursor does not move.
void PutTextAt(int column, int row, uint8_t attr, std::string_view text);
// The same, where each '~' switches between the normal and the highlight attribute
// and is not shown; the text starts in the normal attribute.
void PutMarkedText(int column, int row, uint8_t highlight, uint8_t normal, std::string_view text);
void FillScreen(uint8_t character, uint8_t attr);

enum class FrameStyle { Single, Double };

struct WindowSpec {
  int X1 = 1, Y1 = 1, X2 = kColumns, Y2 = kRows;  // whole-screen corners, frame included
  FrameStyle Frame = FrameStyle::Single;
  uint8_t BorderAttr = 0x07, BodyAttr = 0x07, TitleAttr = 0x07, IconAttr = 0x07;
  std::string Title;
  bool CloseIcon = false;
  bool RestoreOnClose = true;
};

// Draws a framed window over the screen, fills its interior with blanks in the body
// attribute, and confines output to the interior.
void OpenWindow(const WindowSpec& look);
// Closes the newest window. With RestoreOnClose the screen under it, the output area,
// the cursor position and the cursor shape of the moment it was opened come back;
// otherwise it stays on screen and output stays confined to its interior.
void CloseWindow();

}  // namespace con
