// ReadKey: keys from the script (memory and captured backends) or from standard input,
// decoded by the key decoder. A lone Esc is told from the start of a sequence by
// waiting a little for the bytes that would follow it.
#include "console/console_state.h"
#include "console/host_terminal.h"

namespace con {
namespace {

constexpr int kEscapeWaitMs = 50;

int PopKey() {
  int key = State().Keys.Keys.front();
  State().Keys.Keys.pop_front();
  return key;
}

// Waits for more input and feeds it to the decoder. A wait that times out while a
// sequence is waiting settles it (a lone Esc); the end of the input is noted.
void ReadMoreInput(bool sequenceWaiting) {
  ConsoleState& s = State();
  char buffer[256];
  int n = host::ReadInput(buffer, sizeof buffer, sequenceWaiting ? kEscapeWaitMs : -1);
  if (n == host::kReadTimedOut) {
    s.Keys.Decode(true);
  } else if (n == host::kReadInterrupted) {
    Sync();  // a continue or resize repaints the screen
  } else if (n == 0) {
    s.InputEnded = true;
  } else {
    s.Keys.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

}  // namespace

int ReadKey() {
  Settle();
  ConsoleState& s = State();
  Sync();
  while (true) {
    if (!s.Keys.Keys.empty()) return PopKey();
    bool waiting = s.Keys.Decode(false);
    if (!s.Keys.Keys.empty()) continue;
    if (s.ScriptedKeys || s.InputEnded) {
      s.Keys.Decode(true);
      if (!s.Keys.Keys.empty()) continue;
      return kEndOfInput;
    }
    host::EnterRawMode();
    ReadMoreInput(waiting);
  }
}

}  // namespace con
