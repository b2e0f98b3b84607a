/*
 * Turns the end of a child process into an outcome and checks it against the stop a test expects.
 * The outcome is read from three temporary files shared with the child, and only after the wait,
 * when the child can write no more. The check then reports the first mismatch it finds, at the
 * place the caller gave.
 */
#include "tests/support/expected_stop.h"

#include <gtest/gtest.h>
#include <regex.h>
#include <sys/resource.h>

namespace suite_test {

namespace {

// Does the extended regular expression `pattern` match somewhere in `text`?
bool Matches(const std::string& pattern, const std::string& text, std::string& problem) {
  // REG_NEWLINE is not set, so ^ and $ mean the ends of the whole text and not of each line.
  regex_t compiled;
  if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) {
    problem = "the expression \"" + pattern + "\" does not compile";
    return false;
  }
  const bool found = regexec(&compiled, text.c_str(), 0, nullptr, 0) == 0;
  regfree(&compiled);
  if (!found) problem = "\"" + pattern + "\" does not match";
  return found;
}

}  // namespace

void UseUpFileDescriptors() {
  // dup returns the lowest free number, and that becomes the limit: with 0 to 5 open it gives 6,
  // and no number below 6 is left to hand out.
  const int lowest = dup(0);
  close(lowest);
  const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
  setrlimit(RLIMIT_NOFILE, &limit);
}

void DropPrivileges() {
  if (geteuid() != 0) return;
  // The group goes first, since setgid would be refused once setuid has given up root.
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(125);
}

std::string ReadBack(std::FILE* file) {
  std::string text;
  // The child wrote through the same file offset, which now stands at the end of its text.
  std::rewind(file);
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, got);
  std::fclose(file);
  return text;
}

ChildOutcome CollectChild(pid_t child, std::FILE* output, std::FILE* errors, std::FILE* returned) {
  int status = 0;
  // A wait interrupted by a signal is taken up again.
  while (waitpid(child, &status, 0) < 0) {
  }
  ChildOutcome outcome;
  if (WIFEXITED(status)) outcome.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.ExitCode = 128 + WTERMSIG(status);
  outcome.Output = ReadBack(output);
  outcome.Errors = ReadBack(errors);
  // Any byte in this file means the procedure returned. The exit code could not tell, as a
  // procedure may itself exit with 99.
  outcome.Returned = !ReadBack(returned).empty();
  return outcome;
}

void CheckStop(const ChildOutcome& outcome, int code, const StopTexts& texts,
               std::source_location where) {
  std::string problem;
  // Asked first, because a child that returned has an exit code too and would otherwise be
  // reported as a wrong code.
  if (outcome.Returned) {
    problem = "the procedure returned instead of stopping with " + std::to_string(code);
  } else if (outcome.ExitCode != code) {
    problem = "ended with " + std::to_string(outcome.ExitCode) + ", not " + std::to_string(code);
  } else if (texts.Output && !Matches(*texts.Output, outcome.Output, problem)) {
    problem = "standard output: " + problem;
  } else if (texts.Errors && !Matches(*texts.Errors, outcome.Errors, problem)) {
    problem = "standard error: " + problem;
  } else {
    return;
  }
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "expected stop: " << problem << "\nstandard output: \"" << outcome.Output
      << "\"\nstandard error: \"" << outcome.Errors << "\"";
}

}  // namespace suite_test
