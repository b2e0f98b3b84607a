// The host's terminal: its mode, size and signals, and the raw byte traffic of the
// console's terminal and plain backends. Guards the terminal mode found at start and
// puts it back on every way out.
#pragma once

#include <cstddef>
#include <string_view>

namespace con::host {

// Standard output is a terminal.
bool StdoutIsTerminal();
// Standard input is a terminal.
bool StdinIsTerminal();
// `term` names a terminal that takes escape sequences (set, not empty, not "dumb").
bool TermCanPlaceCursor(const char* term);
// The same of TERM.
bool TermCanPlaceCursor();

// Keeps the input mode found at start, installs the signal handlers and sets the
// terminal up for drawing (auto-wrap off).
void SetUpTerminal();
// Installs the signal handlers only (the plain backend still restores the input mode):
// the platform's ending signals, with the terminal's restore on their cleanup list, and
// the console's own for a stop, a continue and a resize.
void InstallSignalHandlers();
// Raw key mode on standard input (a terminal): no canonical input, no echo, no CR to LF,
// signals kept. It stays on until RestoreTerminal.
void EnterRawMode();
// Where the cursor goes when the terminal is put back: the start of `row`, or with
// `scroll` the start of the row below `row`, the terminal's last, by a line feed.
void SetEndPosition(int row, bool scroll);
// Puts the terminal back: colours, auto-wrap, cursor shape and visibility, cursor
// position, input mode. Safe in a signal handler and safe to call more than once.
void RestoreTerminal();

// Writes all of `bytes` to standard output.
void WriteOut(std::string_view bytes);

// The terminal's columns and rows (80 by 25 when it can't be told).
void TerminalSize(int& columns, int& rows);

constexpr int kReadTimedOut = -1;
constexpr int kReadInterrupted = -2;
// Reads what standard input has, waiting at most timeoutMs (-1: no limit). Returns the
// byte count, 0 at the end of the input, or one of the two codes above.
int ReadInput(char* buffer, size_t size, int timeoutMs);

// True once after the program was continued after a stop, or the terminal was resized:
// the screen must be sent again whole.
bool TakeRedrawRequest();

}  // namespace con::host
