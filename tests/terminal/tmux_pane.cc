/*
 * Drives a tmux server of its own through shell commands and turns the captured screen into cells.
 * A TmuxPane starts the server under a socket name no other pane shares, sends its later commands
 * through Tmux with that name, and kills the server when it goes. Colour codes flow from Capture
 * into ParseCapture, which keeps one pen for the whole text and lets ApplySgr change it. Programs
 * draw in their own time, so tests poll with WaitForText or WaitUntil before they read the screen.
 */
#include "tests/terminal/tmux_pane.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/command_output.h"

namespace terminal_test {
namespace {

std::string Run(const std::string& command) { return suite_test::RunCommand(command).Output; }

// ANSI has red in bit 0 and blue in bit 2, the PC attribute the other way round; green (bit 1) and
// bright (bit 3) stay. So 1 becomes 4, and 12 becomes 9.
int SwapRedBlue(int index) { return (index & 0x0A) | ((index & 1) << 2) | ((index & 4) >> 2); }

void ApplySgr(const std::string& params, PaneCell& pen) {
  std::vector<int> codes;
  int value = 0;
  // The added ";" closes the last number. It also turns empty parameters into a single 0, so
  // "ESC[m" resets the colours as "ESC[0m" does.
  for (char c : params + ";") {
    if (c == ';') {
      codes.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    }
  }
  for (size_t i = 0; i < codes.size(); ++i) {
    int code = codes[i];
    if (code == 0) pen.Foreground = pen.Background = -1;
    if (code == 39) pen.Foreground = -1;
    if (code == 49) pen.Background = -1;
    if (code >= 30 && code <= 37) pen.Foreground = code - 30;
    if (code >= 90 && code <= 97) pen.Foreground = code - 90 + 8;
    if (code >= 40 && code <= 47) pen.Background = code - 40;
    if (code >= 100 && code <= 107) pen.Background = code - 100 + 8;
    // An indexed colour takes three codes. Both extra ones are skipped, or the 31 of "38;5;31"
    // would be read again as a red foreground.
    if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? pen.Foreground : pen.Background) = codes[i + 2];
      i += 2;
    }
  }
}

}  // namespace

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

int PcAttrOf(const PaneCell& cell) {
  if (cell.Foreground < 0 || cell.Background < 0) return -1;
  // Foreground in the low four bits, background in the high four: ANSI red (1) on blue (4) gives
  // 0x14.
  return SwapRedBlue(cell.Foreground & 15) | (SwapRedBlue(cell.Background & 15) << 4);
}

uint8_t PcAttrOrDefault(const PaneCell& cell) {
  PaneCell colours = cell;
  if (colours.Foreground < 0) colours.Foreground = 7;
  if (colours.Background < 0) colours.Background = 0;
  return static_cast<uint8_t>(PcAttrOf(colours));
}

std::string Utf8Of(char32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

std::vector<std::vector<PaneCell>> ParseCapture(const std::string& capture) {
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell pen;
  for (size_t i = 0; i < capture.size();) {
    auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else if (byte == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && (capture[end] < 0x40 || capture[end] > 0x7e)) ++end;
      // Other sequences are skipped whole and leave no cell.
      if (end < capture.size() && capture[end] == 'm')
        ApplySgr(capture.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      // The lead byte gives the length, and the shifted mask keeps its payload bits. E2 96 91 has
      // length 3 and mask 0x0F: 2, then 0x16 and 0x11 shifted in, make U+2591.
      size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      char32_t cp = static_cast<char32_t>(length == 1 ? byte : byte & (0x7F >> length));
      for (size_t k = 1; k < length && i + k < capture.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(capture[i + k]) & 0x3F);
      }
      PaneCell cell = pen;
      cell.CodePoint = cp;
      rows.back().push_back(cell);
      i += length;
    }
  }
  // A line end after the last row has opened one row too many; an empty capture gives no rows at
  // all.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

bool TmuxAvailable() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(const std::string& command, int columns, int rows) {
  static int serial = 0;
  // The process id keeps test binaries that run side by side apart, the serial the panes within
  // one.
  Socket = "console_e2e_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
  // With /dev/null as its configuration the server ignores the user's own tmux settings.
  Ok = std::system(("tmux -L " + Socket + " -f /dev/null new-session -d -x " +
                    std::to_string(columns) + " -y " + std::to_string(rows) + " " + Quote(command) +
                    " >/dev/null 2>&1")
                       .c_str()) == 0;
}

TmuxPane::~TmuxPane() { Tmux("kill-server"); }

std::string TmuxPane::Tmux(const std::string& arguments) const {
  return Run("tmux -L " + Socket + " " + arguments + " 2>/dev/null");
}

std::string TmuxPane::Capture() const { return Tmux("capture-pane -p -e -N"); }

std::string TmuxPane::PlainCapture() const { return Tmux("capture-pane -p -N"); }

std::string TmuxPane::Display(const std::string& format) const {
  std::string out = Tmux("display -p " + Quote(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The keys go in unquoted, so the shell splits "Escape Enter" into two key names. SendText quotes
// its text and keeps it whole.
void TmuxPane::SendKeys(const std::string& keys) const { Tmux("send-keys " + keys); }

void TmuxPane::SendText(const std::string& text) const { Tmux("send-keys -l " + Quote(text)); }

bool TmuxPane::WaitForText(const std::string& text, double seconds) const {
  return WaitUntil([&] { return PlainCapture().find(text) != std::string::npos; }, seconds);
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

}  // namespace terminal_test
