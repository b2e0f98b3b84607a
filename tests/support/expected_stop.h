// Expected stops: a procedure run in a child process with its standard output and
// standard error each caught whole, and the check that it ended the process with a
// given exit code (the run-time error stop, a configuration stop, a plain exit).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <source_location>
#include <string>
#include <utility>

namespace suite_test {

struct ChildOutcome {
  int ExitCode = -1;      // the exit code, or 128 + the signal that ended the child
  bool Returned = false;  // the procedure came back instead of ending the process
  std::string Output;     // standard output
  std::string Errors;     // standard error
};

// The exit code of a child whose procedure returned instead of ending the process.
constexpr int kReturnedExitCode = 99;

// For an expected stop's child: every later open of the process fails with EMFILE.
void UseUpFileDescriptors();
// For an expected stop's child: permission bits count from here on, also for a test run
// as root (which becomes the unprivileged user 65534).
void DropPrivileges();

// The whole content of a temporary file, which is closed.
std::string ReadBack(std::FILE* file);
// Waits for `child` and reads its outcome from the three files it wrote.
ChildOutcome CollectChild(pid_t child, std::FILE* output, std::FILE* errors, std::FILE* returned);

template <typename Procedure>
ChildOutcome RunInChild(Procedure&& procedure) {
  std::FILE* output = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  std::FILE* returned = std::tmpfile();
  if (output == nullptr || errors == nullptr || returned == nullptr) std::abort();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    dup2(fileno(output), STDOUT_FILENO);
    dup2(fileno(errors), STDERR_FILENO);
    procedure();
    std::fflush(nullptr);
    std::fputc('R', returned);
    std::fflush(returned);
    _exit(kReturnedExitCode);
  }
  return CollectChild(child, output, errors, returned);
}

// What a stopping procedure must write: each text set here is an extended regular
// expression that must match somewhere in that stream ("^...$" for the whole of it).
struct StopTexts {
  std::optional<std::string> Output;
  std::optional<std::string> Errors;
};

inline StopTexts OutputMatching(std::string pattern) {
  StopTexts texts;
  texts.Output = std::move(pattern);
  return texts;
}

inline StopTexts ErrorsMatching(std::string pattern) {
  StopTexts texts;
  texts.Errors = std::move(pattern);
  return texts;
}

// Records a test failure at `where` unless `outcome` is a stop with `code` whose
// streams match `texts`; the streams are shown on failure.
void CheckStop(const ChildOutcome& outcome, int code, const StopTexts& texts,
               std::source_location where);

// Runs `procedure` in a child process and expects it to end the process with `code`
// (it may not return) writing what `texts` asks for.
template <typename Procedure>
void ExpectStop(int code, Procedure&& procedure, const StopTexts& texts = {},
                std::source_location where = std::source_location::current()) {
  CheckStop(RunInChild(procedure), code, texts, where);
}

}  // namespace suite_test
