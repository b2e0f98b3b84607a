/*
 * Runs a shell command through a pipe and gathers its output in blocks until the end, before
 * pclose waits for the exit status.
 */
#include "tests/support/command_output.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace suite_test {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  while (size_t got = fread(buffer.data(), 1, buffer.size(), pipe))
    result.Output.append(buffer.data(), got);
  const int status = pclose(pipe);
  // A command killed by a signal keeps the -1.
  if (status != -1 && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace suite_test
