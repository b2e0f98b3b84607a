// A shell command run for a test: its exit code and everything it wrote to standard output.
#pragma once

#include <string>

namespace suite_test {

struct CommandOutput {
  int ExitCode = -1;  // -1 when it could not start or did not exit by itself
  std::string Output;
};

// Runs `command` through /bin/sh; add "2>&1" to take its standard error too.
CommandOutput RunCommand(const std::string& command);

}  // namespace suite_test
