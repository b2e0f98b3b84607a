// The tmux harness: starting a private server, sending keys, parsing the capture.
#include "tests/configurator/tmux_screen.h"

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <thread>

namespace tmux_screen {
namespace {

int PcColour(int ansi) { return (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2); }

int Colour256(int n, int fallback) {
  if (n < 8) return PcColour(n);
  if (n < 16) return 8 + PcColour(n - 8);
  return fallback;
}

struct Pen {
  int Fg = 7, Bg = 0;
  uint8_t Attr() const { return static_cast<uint8_t>(((Bg & 0xF) << 4) | (Fg & 0xF)); }
};

void ApplySgr(const std::string& params, Pen& pen) {
  std::vector<int> codes;
  int value = 0;
  bool any = false;
  for (char c : params + ";") {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else {
      codes.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  for (size_t i = 0; i < codes.size(); ++i) {
    int code = codes[i];
    if (code == 0) pen = Pen{};
    else if (code >= 30 && code <= 37) pen.Fg = PcColour(code - 30);
    else if (code >= 90 && code <= 97) pen.Fg = 8 + PcColour(code - 90);
    else if (code == 39) pen.Fg = 7;
    else if (code >= 40 && code <= 47) pen.Bg = PcColour(code - 40);
    else if (code >= 100 && code <= 107) pen.Bg = 8 + PcColour(code - 100);
    else if (code == 49) pen.Bg = 0;
    else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      int& target = code == 38 ? pen.Fg : pen.Bg;
      target = Colour256(codes[i + 2], target);
      i += 2;
    } else if ((code == 38 || code == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
      i += 4;
    }
  }
}

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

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
  Pen pen;
  std::vector<Cell> row;
  for (size_t i = 0; i < capture.size();) {
    unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\n') {
      screen.Rows.push_back(row);
      row.clear();
      ++i;
    } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        ApplySgr(capture.substr(i + 2, end - i - 2), pen);
      }
      i = end + 1;
    } else {
      size_t length = Utf8Length(c);
      row.push_back(Cell{capture.substr(i, length), pen.Attr()});
      i += length;
    }
  }
  if (!row.empty()) screen.Rows.push_back(row);
  return screen;
}

std::string Utf8(const std::string& cp437) {
  static const std::map<unsigned char, std::string> kGlyphs = {
      {0xB0, "\u2591"}, {0xB1, "\u2592"}, {0xB3, "\u2502"}, {0xBA, "\u2551"},
      {0xBB, "\u2557"}, {0xBC, "\u255D"}, {0xBF, "\u2510"}, {0xC0, "\u2514"},
      {0xC4, "\u2500"}, {0xC8, "\u255A"}, {0xC9, "\u2554"}, {0xCD, "\u2550"},
      {0xD9, "\u2518"}, {0xDA, "\u250C"},
  };
  std::string text;
  for (char c : cp437) {
    auto it = kGlyphs.find(static_cast<unsigned char>(c));
    text += it != kGlyphs.end() ? it->second : std::string(1, c);
  }
  return text;
}

std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

Session::Session(const std::string& name, const std::filesystem::path& program,
                 const std::filesystem::path& folder, const std::filesystem::path& rcFile)
    : Name(name) {
  // The pane closes when its command ends, so the wrapper keeps it open after recording
  // the exit code; the server is killed at the end of the test.
  std::string wrapper = "cd " + Quote(folder.string()) + " && " + Quote(program.string()) +
                        "; echo $? > " + Quote(rcFile.string()) + "; exec sleep 600";
  int status = 0;
  Shell("tmux -L " + Quote(Name) + " -f /dev/null new-session -d -s main -x 80 -y 25 " +
            Quote(wrapper) + " 2>&1",
        &status);
  Ok = status == 0;
}

Session::~Session() { Shell("tmux -L " + Quote(Name) + " kill-server 2>/dev/null"); }

std::string Session::Tmux(const std::string& arguments) const {
  return Shell("tmux -L " + Quote(Name) + " " + arguments);
}

Screen Session::Capture() const { return ParseCapture(Tmux("capture-pane -p -e -N -t main")); }

void Session::SendKeys(const std::string& keyName) const {
  Tmux("send-keys -t main " + keyName);
}

void Session::SendText(const std::string& text) const {
  Tmux("send-keys -t main -l " + Quote(text));
}

bool Session::WaitFor(const std::function<bool(const Screen&)>& ready, Screen& last,
                      std::chrono::milliseconds limit) const {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    last = Capture();
    if (ready(last)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tmux_screen
