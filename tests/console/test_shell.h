// Small helpers of the console's end-to-end tests: a shell command and the demo program.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace console_test {

// Runs `command` with /bin/sh; returns its exit status (-1 if it did not exit).
inline int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string DemoPath() {
  return (std::filesystem::path(SUITE_BINARY_DIR) / "bin" / "console_demo").string();
}

}  // namespace console_test
