// Runs a built program of the suite as a subprocess with a pipe for standard input and
// one for standard output, the way cron or a batch file would start it.
#include "tests/fixture_writer/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <regex>

#ifndef SUITE_BINARY_DIR
#error "SUITE_BINARY_DIR names the build folder"
#endif

namespace fixture {
namespace {

// Serves as user id and group id alike. StartChild switches to it and HandToUnprivilegedUser gives
// files to it, so both must use the same number.
constexpr uid_t kUnprivilegedUser = 65534;

void MakePipe(int fds[2]) {
  // With O_CLOEXEC the program keeps only the copies made by dup2. If it inherited the write end
  // of its own input pipe, it would never see the end of its input.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::perror("fixture: pipe");
    std::abort();
  }
}

// In the child: never returns.
[[noreturn]] void StartChild(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder, int inputFd, int outputFd,
                             int errorFd, bool unprivileged) {
  // Opened before the user changes: the build may lie below a folder only root may
  // enter (a clone in /root, or in a folder of mode 700), which the program itself never
  // needs. Started from the descriptor, it runs as that user all the same.
  const int programFd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
  if (programFd < 0) _exit(127);
  if (unprivileged && geteuid() == 0 &&
      (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 ||
       setuid(kUnprivilegedUser) != 0))
    _exit(125);
  if (dup2(inputFd, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0 ||
      dup2(errorFd, STDERR_FILENO) < 0)
    _exit(126);
  if (chdir(folder.c_str()) != 0) _exit(126);
  unsetenv("TERM");
  // A UTF-8 locale whatever the test's own, so that glyphs go out as UTF-8.
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  setenv("LANG", "C.UTF-8", 1);
  signal(SIGPIPE, SIG_DFL);  // the program starts as it would from a shell or cron
  std::vector<std::string> storage{program.string()};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& item : storage) argv.push_back(item.data());
  argv.push_back(nullptr);
  fexecve(programFd, argv.data(), environ);
  _exit(127);
}

// Feeds `input` and collects the output together, so that neither side can block the
// other on a full pipe.
std::string Exchange(int inputFd, int outputFd, const std::string& input) {
  std::string output;
  size_t written = 0;
  // With nothing to send, closing the pipe at once lets the program see the end of its input right
  // away.
  if (input.empty()) {
    close(inputFd);
    inputFd = -1;
  }
  char buffer[65536];
  while (true) {
    // The input pipe comes second, so that once it is closed the count of 1 leaves it out of the
    // poll.
    pollfd fds[2] = {{outputFd, POLLIN, 0}, {inputFd, POLLOUT, 0}};
    if (poll(fds, inputFd >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (inputFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      ssize_t n = write(inputFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // Closing after the last byte is what gives the program its end of input. A failed write, as
      // when the program has closed its standard input, ends the feeding without ending the
      // collection of output.
      if (n < 0 || written == input.size()) {
        close(inputFd);
        inputFd = -1;
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      ssize_t n = read(outputFd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // A read of 0 means that every write end of the output pipe is closed, which may happen
      // before all input has been taken.
      if (n <= 0) break;
      output.append(buffer, static_cast<size_t>(n));
    }
  }
  if (inputFd >= 0) close(inputFd);
  return output;
}

// Standard error goes to an unnamed temporary file, read back once the program has ended.
std::string ReadBack(std::FILE* file) {
  std::string text;
  // The child shares this file's offset, so after its writes the position is at the end of the
  // text.
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

bool IsRunLine(std::string_view line) {
  // Checks digit ranges, not the calendar: a day of 39 passes. Being static, the pattern is
  // compiled only once.
  static const std::regex shape(
      "(KORVANEX|KORVACFG|TALVERIN|Pinmark) 1\\.40 run of "
      "[0-9]{4}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9]");
  return std::regex_match(line.begin(), line.end(), shape);
}

bool IsClosingLine(std::string_view line) {
  static const std::regex shape("(KORVANEX|KORVACFG|TALVERIN|Pinmark) 1\\.40 done: [^\n]+\\.");
  return std::regex_match(line.begin(), line.end(), shape);
}

bool IsErrorStopAfter(std::string_view output, std::string_view before, int number) {
  char digits[16];
  // Pads to three digits, so 5 is looked for as "005".
  std::snprintf(digits, sizeof digits, "%03d", number);
  std::string head = std::string(before) + "Runtime error " + digits + " at ";
  // The head, then "SSSS:OOOO.\n".
  if (output.size() != head.size() + 11 || output.substr(0, head.size()) != head) return false;
  std::string_view place = output.substr(head.size());
  for (size_t i = 0; i < 9; ++i) {
    // Index 4 is the colon; the other eight must be hexadecimal digits without lower case, so
    // "0A3F:01B2" passes and "0a3f:01b2" doesn't.
    if (i == 4 ? place[i] != ':'
               : std::isxdigit(static_cast<unsigned char>(place[i])) == 0 ||
                     std::islower(static_cast<unsigned char>(place[i])) != 0)
      return false;
  }
  return place.substr(9) == ".\n";
}

std::filesystem::path BinFolder() { return std::filesystem::path(SUITE_BINARY_DIR) / "bin"; }

void HandToUnprivilegedUser(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  // lchown changes a symbolic link itself, not what it points to. The symlink_status check below
  // likewise keeps a link to a folder from being walked.
  if (lchown(path.c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) std::abort();
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    if (lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) std::abort();
  }
}

namespace {

// Forks the program, exchanges input and output until its output ends, waits for it, and only then
// reads the errors and splits off the run line and closing line.
ProgramResult RunProgramAs(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& folder, const std::string& input,
                           bool unprivileged) {
  // A program that ends without reading all of its input must not kill the test.
  signal(SIGPIPE, SIG_IGN);
  int inputPipe[2], outputPipe[2];
  MakePipe(inputPipe);
  MakePipe(outputPipe);
  // A file doesn't fill up as a pipe does, so standard error needs no reading while the program
  // runs.
  std::FILE* errors = std::tmpfile();
  if (errors == nullptr) {
    std::perror("fixture: tmpfile");
    std::abort();
  }
  fcntl(fileno(errors), F_SETFD, FD_CLOEXEC);
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    std::perror("fixture: fork");
    std::abort();
  }
  if (child == 0) {
    StartChild(BinFolder() / program, arguments, folder, inputPipe[0], outputPipe[1],
               fileno(errors), unprivileged);
  }
  // The parent must drop the child's ends. With its own copy of the output pipe's write end open,
  // Exchange would wait forever for the end of the output.
  close(inputPipe[0]);
  close(outputPipe[1]);
  ProgramResult result;
  result.Output = Exchange(inputPipe[1], outputPipe[0], input);
  close(outputPipe[0]);
  int status = 0;
  // A signal may interrupt the wait, which is then simply repeated.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  // A program killed by signal 9 gives 137, as a shell would report it.
  if (WIFSIGNALED(status)) result.ExitCode = 128 + WTERMSIG(status);
  result.Errors = ReadBack(errors);
  const size_t lineEnd = result.Output.find('\n');
  if (lineEnd != std::string::npos &&
      IsRunLine(std::string_view(result.Output).substr(0, lineEnd))) {
    result.RunLine = result.Output.substr(0, lineEnd);
    result.Output.erase(0, lineEnd + 1);
  }
  if (result.Output.ends_with('\n')) {
    // The search starts before the final "\n". For "a\nb\n" it finds index 1, so the last line
    // starts at 2 and is "b".
    const size_t lastStart = result.Output.find_last_of('\n', result.Output.size() - 2);
    const size_t start = lastStart == std::string::npos ? 0 : lastStart + 1;
    const std::string_view last =
        std::string_view(result.Output).substr(start, result.Output.size() - 1 - start);
    if (IsClosingLine(last)) {
      result.ClosingLine = std::string(last);
      result.Output.erase(start);
    }
  }
  return result;
}

}  // namespace

ProgramResult RunProgramUnprivileged(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::filesystem::path& folder) {
  // The empty input makes the program's standard input end at once.
  return RunProgramAs(program, arguments, folder, {}, true);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& input) {
  return RunProgramAs(program, arguments, folder, input, false);
}

}  // namespace fixture
