// A private tmux server with one 80 by 25 pane, and its screen read back as cells with
// PC attributes: the harness of every end-to-end test on a real terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace terminal_test {

struct PaneCell {
  char32_t CodePoint = ' ';
  int Foreground = -1;  // ANSI colour index 0 to 15, -1 for the terminal's default
  int Background = -1;
};

// The PC attribute of a cell's colours, or -1 when either is the terminal's default.
int PcAttrOf(const PaneCell& cell);
// The same with the terminal's default colours taken as 7 on 0.
uint8_t PcAttrOrDefault(const PaneCell& cell);
// The UTF-8 of one code point.
std::string Utf8Of(char32_t codePoint);

// Turns `capture-pane -p -e -N` text into rows of cells. The colour codes carry over
// from row to row, as tmux writes each one only when it changes.
std::vector<std::vector<PaneCell>> ParseCapture(const std::string& capture);

class TmuxPane {
 public:
  // Starts a private server running `command` through /bin/sh in a pane of 80 by 25, or
  // of the size given.
  explicit TmuxPane(const std::string& command, int columns = 80, int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool Started() const { return Ok; }
  std::string Capture() const;       // with colour codes
  std::string PlainCapture() const;  // text only
  std::string Display(const std::string& format) const;
  void SendKeys(const std::string& keys) const;  // tmux key names, e.g. "Escape"
  void SendText(const std::string& text) const;  // typed literally
  // Polls the plain capture until `text` appears or `seconds` pass.
  bool WaitForText(const std::string& text, double seconds = 10) const;

 private:
  std::string Tmux(const std::string& arguments) const;
  std::string Socket;
  bool Ok = false;
};

// Polls `done` every 20 ms until it is true or `seconds` pass.
bool WaitUntil(const std::function<bool()>& done, double seconds = 10);

// True when the tmux command can be run at all.
bool TmuxAvailable();

// A text quoted for /bin/sh.
std::string Quote(const std::string& text);

}  // namespace terminal_test
