// KORVACFG's screen in a real terminal: the shared tmux harness running the program in
// a folder, its capture read back as cells of a UTF-8 glyph and a PC attribute.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/terminal/tmux_pane.h"

namespace tmux_screen {

struct Cell {
  std::string Glyph = " ";  // the character as UTF-8
  uint8_t Attr = 0x07;      // the terminal's default colours count as 7 on 0
};

// 25 rows of 80 cells, positions counted from 1.
struct Screen {
  std::vector<std::vector<Cell>> Rows;
  const Cell& At(int column, int row) const;
  std::string Text(int column, int row, int length) const;  // as UTF-8
};

Screen ParseCapture(const std::string& capture);

// The UTF-8 of a code-page-437 text, for the few glyphs the tests name.
std::string Utf8(const std::string& cp437);

class Session {
 public:
  // Runs `program` in `folder`; the exit code goes to `rcFile`.
  Session(const std::filesystem::path& program, const std::filesystem::path& folder,
          const std::filesystem::path& rcFile);

  bool Started() const { return Pane.Started(); }
  Screen Capture() const { return ParseCapture(Pane.Capture()); }
  void SendKeys(const std::string& keyName) const { Pane.SendKeys(keyName); }
  void SendText(const std::string& text) const { Pane.SendText(text); }
  std::string Display(const std::string& format) const { return Pane.Display(format); }
  // Polls the screen until `ready` holds or the time runs out; returns the last screen.
  bool WaitFor(const std::function<bool(const Screen&)>& ready, Screen& last,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  terminal_test::TmuxPane Pane;
};

}  // namespace tmux_screen
