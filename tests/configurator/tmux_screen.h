// A private tmux server running one program in an 80 by 25 pane, its screen read back as
// cells with PC attributes.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tmux_screen {

struct Cell {
  std::string Glyph = " ";   // the character as UTF-8
  uint8_t Attr = 0x07;
};

// 25 rows of 80 cells, positions counted from 1.
struct Screen {
  std::vector<std::vector<Cell>> Rows;
  const Cell& At(int column, int row) const;
  std::string Text(int column, int row, int length) const;   // as UTF-8
};

// Turns a capture with SGR codes into cells. Colours come back as PC indices: ANSI index
// with bits 0 and 2 swapped; the terminal's default colours count as 7 on 0.
Screen ParseCapture(const std::string& capture);

// The UTF-8 of a code-page-437 text, for the few glyphs the tests name.
std::string Utf8(const std::string& cp437);

class Session {
 public:
  // Starts a server and runs `program` in `folder`; the exit code goes to `rcFile`.
  Session(const std::string& name, const std::filesystem::path& program,
          const std::filesystem::path& folder, const std::filesystem::path& rcFile);
  ~Session();

  bool Started() const { return Ok; }
  Screen Capture() const;
  void SendKeys(const std::string& keyName) const;   // tmux key names: Up, F10, Escape
  void SendText(const std::string& text) const;      // typed literally
  // Polls the screen until `ready` holds or the time runs out; returns the last screen.
  bool WaitFor(const std::function<bool(const Screen&)>& ready, Screen& last,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  std::string Tmux(const std::string& arguments) const;
  std::string Name;
  bool Ok = false;
};

// Runs a shell command and returns its standard output; `status` gets the exit status.
std::string Shell(const std::string& command, int* status = nullptr);
std::string Quote(const std::string& text);

}  // namespace tmux_screen
