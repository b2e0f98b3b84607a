#include "console/host_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/standard_output.h"
#include "platform/stop/ending_signals.h"

namespace con::host {
namespace {

// Everything here is read by the signal handlers, so it is plain data.
struct termios gSavedMode;
volatile sig_atomic_t gHaveSavedMode = 0;
volatile sig_atomic_t gRaw = 0;
volatile sig_atomic_t gDrawing = 0;  // the terminal backend has changed the terminal
volatile sig_atomic_t gEndRow = 1, gEndScroll = 0;
volatile sig_atomic_t gRedraw = 0;
bool gHandlersInstalled = false;

void WriteRaw(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

// Appends a decimal number without any library call (signal handlers use it).
size_t PutNumber(char* out, int value) {
  char digits[12];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < sizeof digits);
  for (size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  return count;
}

void SetRawMode() {
  if (!gHaveSavedMode) return;
  struct termios raw = gSavedMode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  raw.c_lflag |= ISIG;
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void SendDrawingSetUp() {
  static const char kSetUp[] = "\x1b[?7l";  // auto-wrap off
  WriteRaw(kSetUp, sizeof kSetUp - 1);
}

void OnStopOrContinue(int sig);
void PutBack();

void InstallStopHandler() {
  struct sigaction action{};
  action.sa_handler = OnStopOrContinue;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

void OnStopOrContinue(int sig) {
  int savedErrno = errno;
  if (sig == SIGTSTP) {
    PutBack();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops once this handler returns
  } else if (sig == SIGCONT) {
    InstallStopHandler();
    if (gDrawing) SendDrawingSetUp();
    if (gRaw) SetRawMode();
    gRedraw = 1;
  } else {
    gRedraw = 1;  // SIGWINCH
  }
  errno = savedErrno;
}

}  // namespace

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool StdinIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool TermCanPlaceCursor(const char* term) {
  return term != nullptr && *term != '\0' && strcmp(term, "dumb") != 0;
}

bool TermCanPlaceCursor() { return TermCanPlaceCursor(getenv("TERM")); }

void InstallSignalHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &gSavedMode) == 0) gHaveSavedMode = 1;
  // Ctrl-C, SIGTERM and the faults put the terminal back before the program ends.
  dos::AddSignalCleanup(RestoreTerminal);
  dos::InstallEndingSignalHandlers();
  struct sigaction other{};
  other.sa_handler = OnStopOrContinue;  // no SA_RESTART: a waiting read comes back
  sigemptyset(&other.sa_mask);
  sigaction(SIGCONT, &other, nullptr);
  sigaction(SIGWINCH, &other, nullptr);
  InstallStopHandler();
}

void SetUpTerminal() {
  InstallSignalHandlers();
  gDrawing = 1;
  SendDrawingSetUp();
}

void EnterRawMode() {
  if (gRaw || !gHaveSavedMode) return;
  gRaw = 1;
  SetRawMode();
}

void SetEndPosition(int row, bool scroll) {
  gEndRow = row;
  gEndScroll = scroll ? 1 : 0;
}

namespace {

// The terminal as found, without forgetting the console's own settings (a stop).
void PutBack() {
  if (gDrawing) {
    // Colours, auto-wrap, default and visible cursor, then the cursor below the screen,
    // so that what comes next (the shell's prompt) never lands inside it.
    char out[64];
    size_t n = 0;
    static const char kReset[] = "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h\x1b[";
    memcpy(out, kReset, sizeof kReset - 1);
    n += sizeof kReset - 1;
    n += PutNumber(out + n, gEndRow);
    memcpy(out + n, ";1H", 3);
    n += 3;
    if (gEndScroll) {
      memcpy(out + n, "\r\n", 2);
      n += 2;
    }
    WriteRaw(out, n);
  }
  if (gRaw && gHaveSavedMode) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedMode);
}

}  // namespace

void RestoreTerminal() {
  PutBack();
  gRaw = 0;
  gDrawing = 0;
}

// The plain backend's lines are gathered and go out in large pieces (see
// standard_output.h); the terminal backend's screen is sent at once, so that it is always
// current and nothing gathered can come after the bytes that put the terminal back.
void WriteOut(std::string_view bytes) {
  if (gDrawing) {
    dos::FlushStandardOutput();
    WriteRaw(bytes.data(), bytes.size());
  } else {
    dos::GatherStandardOutput(bytes);
  }
}

void TerminalSize(int& columns, int& rows) {
  struct winsize size{};
  columns = 80;
  rows = 25;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
}

int ReadInput(char* buffer, size_t size, int timeoutMs) {
  dos::FlushStandardOutput();  // what asks for the key is out before the wait
  struct pollfd fd{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&fd, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? kReadInterrupted : 0;
  if (ready == 0) return kReadTimedOut;
  ssize_t n = read(STDIN_FILENO, buffer, size);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? kReadInterrupted : 0;
  return static_cast<int>(n);
}

bool TakeRedrawRequest() {
  if (!gRedraw) return false;
  gRedraw = 0;
  return true;
}

}  // namespace con::host
