#include "tests/configurator/tmux_screen.h"

#include <map>

namespace tmux_screen {

const Cell& Screen::At(int column, int row) const {
  static const Cell kOutside{"?", 0xFF};
  if (row < 1 || row > static_cast<int>(Rows.size())) return kOutside;
  const auto& cells = Rows[static_cast<size_t>(row - 1)];
  if (column < 1 || column > static_cast<int>(cells.size())) return kOutside;
  return cells[static_cast<size_t>(column - 1)];
}

std::string Screen::Text(int column, int row, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += At(column + i, row).Glyph;
  return text;
}

Screen ParseCapture(const std::string& capture) {
  Screen screen;
  for (const auto& paneRow : terminal_test::ParseCapture(capture)) {
    std::vector<Cell>& row = screen.Rows.emplace_back();
    for (const terminal_test::PaneCell& cell : paneRow) {
      row.push_back(
          Cell{terminal_test::Utf8Of(cell.CodePoint), terminal_test::PcAttrOrDefault(cell)});
    }
  }
  return screen;
}

std::string Utf8(const std::string& cp437) {
  static const std::map<unsigned char, std::string> kGlyphs = {
      {0xB0, "\u2591"}, {0xB1, "\u2592"}, {0xB3, "\u2502"}, {0xBA, "\u2551"}, {0xBB, "\u2557"},
      {0xBC, "\u255D"}, {0xBF, "\u2510"}, {0xC0, "\u2514"}, {0xC4, "\u2500"}, {0xC8, "\u255A"},
      {0xC9, "\u2554"}, {0xCD, "\u2550"}, {0xD9, "\u2518"}, {0xDA, "\u250C"},
  };
  std::string text;
  for (char c : cp437) {
    auto it = kGlyphs.find(static_cast<unsigned char>(c));
    text += it != kGlyphs.end() ? it->second : std::string(1, c);
  }
  return text;
}

// The pane closes when its command ends, so the wrapper keeps it open after recording
// the exit code; the server is killed when the session ends.
Session::Session(const std::filesystem::path& program, const std::filesystem::path& folder,
                 const std::filesystem::path& rcFile)
    : Pane("cd " + terminal_test::Quote(folder.string()) + " && " +
           terminal_test::Quote(program.string()) + "; echo $? > " +
           terminal_test::Quote(rcFile.string()) + "; exec sleep 600") {}

bool Session::WaitFor(const std::function<bool(const Screen&)>& ready, Screen& last,
                      std::chrono::milliseconds limit) const {
  bool done = terminal_test::WaitUntil(
      [&] {
        last = Capture();
        return ready(last);
      },
      std::chrono::duration<double>(limit).count());
  return done;
}

}  // namespace tmux_screen
