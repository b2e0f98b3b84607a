#include "configurator/terminal_check.h"

#include <cstdio>
#include <cstdlib>

namespace cfg {

std::string NoCursorControlLine(const char* term) {
  const std::string which = term == nullptr ? "TERM is not set"
                            : *term == '\0' ? "TERM is empty"
                                            : "TERM=" + std::string(term);
  return "korvacfg: this terminal (" + which +
         ") can't place the cursor; run KORVACFG in a terminal such as xterm, or pipe its "
         "keys in";
}

int RefuseTerminalWithoutCursorControl() {
  const std::string line = NoCursorControlLine(std::getenv("TERM")) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return kNoCursorControlExit;
}

}  // namespace cfg
