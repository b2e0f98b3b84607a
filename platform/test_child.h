// Runs a procedure in a child process with its standard output and standard error
// each caught whole, for tests of what a stopping program writes where.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dos::testing {

struct ChildOutcome {
  int ExitCode = -1;   // the exit code, or 128 + the signal that ended the child
  std::string Output;  // standard output
  std::string Errors;  // standard error
};

// The exit code of a child whose procedure returned instead of ending the process.
constexpr int kReturnedExitCode = 99;

inline std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, got);
  std::fclose(file);
  return text;
}

template <typename Procedure>
ChildOutcome RunInChild(Procedure&& procedure) {
  std::FILE* output = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  if (output == nullptr || errors == nullptr) std::abort();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    dup2(fileno(output), STDOUT_FILENO);
    dup2(fileno(errors), STDERR_FILENO);
    procedure();
    std::fflush(nullptr);
    _exit(kReturnedExitCode);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  ChildOutcome outcome;
  if (WIFEXITED(status)) outcome.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.ExitCode = 128 + WTERMSIG(status);
  outcome.Output = ReadBack(output);
  outcome.Errors = ReadBack(errors);
  return outcome;
}

}  // namespace dos::testing
