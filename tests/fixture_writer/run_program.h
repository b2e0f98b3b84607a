// Runs a built program of the suite as a subprocess, the way an operator or cron would.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

struct ProgramResult {
  int ExitCode = -1;  // the exit code, or 128 + signal number
  // The first line of standard output when it is a program's run line (name, version,
  // "run of", date and time), without its "\n"; else empty.
  std::string RunLine;
  // The last line of standard output when it is a log's closing line (program,
  // version, "done:", what the run did), without its "\n"; else empty.
  std::string ClosingLine;
  std::string Output;  // everything else written to standard output
  std::string Errors;  // everything written to standard error
};

// Runs bin/<program> of the build (an absolute name: that program) with `arguments` in
// `folder` (its current directory), standard input from `input` (a pipe that ends),
// standard output and standard error captured, TERM unset, the locale C.UTF-8. A program
// that can't be started ends with 127.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& input = {});

// The same, run as the unprivileged user 65534 when the test runs as root, so that
// permission bits count as they do for an operator; as the test's own user otherwise.
ProgramResult RunProgramUnprivileged(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::filesystem::path& folder);
// Makes `path` and everything below it belong to that user when the test runs as root
// (nothing otherwise), so that a program run unprivileged may use it.
void HandToUnprivilegedUser(const std::filesystem::path& path);

// Is `output` the text `before` followed by nothing but the line of the run-time error
// stop, "Runtime error NNN at SSSS:OOOO." with `number` as NNN and hexadecimal digits?
bool IsErrorStopAfter(std::string_view output, std::string_view before, int number);

// Does `line` have the shape of a run line: one of the four program names, the suite's
// version, "run of" and a date and time "YYYY-MM-DD hh:mm:ss"?
bool IsRunLine(std::string_view line);

// Does `line` have the shape of a closing line: a program name, the suite's version,
// "done: " and a sentence?
bool IsClosingLine(std::string_view line);

// The build's bin folder (where korvanex, korvacfg, talverin, pinmark and make_board are).
std::filesystem::path BinFolder();

}  // namespace fixture
