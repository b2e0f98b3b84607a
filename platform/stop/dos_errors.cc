// DOS error numbers from host errors, and the one way every program stops on a failure.
#include "platform/stop/dos_errors.h"

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/host/standard_output.h"
#include "platform/host/test_seams.h"

namespace dos {

namespace {

std::vector<CleanupAction>& Cleanups() {
  static std::vector<CleanupAction> actions;
  return actions;
}

CleanupAction fileCleanup = nullptr;

void WritePlainLine(std::string_view line) {
  GatherStandardOutput(line);
  GatherStandardOutput("\n");
  FlushStandardOutput();
}

LineWriter errorLineWriter = WritePlainLine;
bool runtimeErrorLineShown = true;
bool stopping = false;

std::string& ProgramNameStore() {
  static std::string name = program_invocation_short_name;
  return name;
}

// "<program>: <report>" and a line end, every control byte shown as "\xNN", so that a
// name holding a line end can't break the line in two.
std::string ReportLine(std::string_view report) {
  std::string line = ProgramNameStore() + ": ";
  for (char c : report) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      line.push_back(c);
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    line += escaped;
  }
  line.push_back('\n');
  return line;
}

// The last thing a stopping process does: its report goes to standard error as one
// write, whoever reads it (a reader that is gone costs nothing but the line).
void WriteReportLine(const std::string& line) {
  signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < line.size()) {
    ssize_t put = write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

[[noreturn]] void EndProcess(int exitCode, const std::string* reportLine) {
  RunCleanups();
  FlushStandardOutput();
  std::fflush(nullptr);
  if (reportLine != nullptr) WriteReportLine(*reportLine);
  std::_Exit(exitCode);
}

// A fuzz build hands the stop to its harness first; other builds have no hook.
void OfferStopToHook([[maybe_unused]] int number) {
#ifdef SUITE_FUZZING
  StopHook hook = internal::FuzzingStopHook();
  if (hook != nullptr && !stopping) hook(number);
#endif
}

// Memory held back for the stop itself: when the heap is exhausted, the stop gives it
// up first, so that writing its line and running the cleanups can still allocate.
constexpr size_t kOutOfMemoryReserve = size_t{1} << 20;
void* outOfMemoryReserve = nullptr;
// Up to this much freed memory is kept, and blocks below it come from the heap, not from
// a mapping of their own.
constexpr int kKeptFreeMemory = 32 << 20;
constexpr int kHeapGrowthStep = 4 << 20;

void OutOfMemoryHandler() {
  // A stop whose own words can't be had any more ends at once rather than asking again.
  if (outOfMemoryReserve == nullptr) std::_Exit(kOutOfMemory);
  std::free(outOfMemoryReserve);
  outOfMemoryReserve = nullptr;
  RunTimeError(kOutOfMemory);
}

}  // namespace

int DosErrorFromHost(int hostErrno, HostOperation operation) {
  switch (hostErrno) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case EROFS:
      return (operation == HostOperation::Create || operation == HostOperation::Rename ||
              operation == HostOperation::Erase)
                 ? kWriteProtected
                 : kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:
      return kHardwareFailure;
  }
}

std::string CodeLocation(const Site& where) {
  // FNV-1a over the source file's own name and the line: stable across runs and builds.
  std::string_view file = where.file_name();
  size_t slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  uint32_t hash = 2166136261u;
  auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
  for (char c : file) mix(static_cast<uint8_t>(c));
  for (uint32_t line = where.line(); line != 0; line /= 10) mix(static_cast<uint8_t>(line % 10));
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(hash >> 16),
                static_cast<unsigned>(hash & 0xFFFF));
  return text;
}

std::string RuntimeErrorLine(int number, const Site& where) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number % 1000);
  return "Runtime error " + std::string(digits) + " at " + CodeLocation(where) + ".";
}

std::string ErrorNumberReport(int number) {
  switch (number) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "path not found";
    case kTooManyOpenFiles:
      return "too many open files";
    case kAccessDenied:
      return "access denied";
    case kReadPastEnd:
      return "read beyond the end of a file";
    case kDiskFull:
      return "disk full";
    case kInvalidNumericFormat:
      return "invalid number";
    case kWriteProtected:
      return "write-protected";
    case kHardwareFailure:
      return "hardware failure";
    case kOutOfMemory:
      return "out of memory: the host refused the memory the run asked for -- "
             "check the memory limit (ulimit -v) and the memory free on the host";
    default:
      return "run-time error " + std::to_string(number);
  }
}

void LeaveOutRuntimeErrorLine() { runtimeErrorLineShown = false; }

void RunTimeError(int number, const Site& where) {
  RunTimeError(number, ErrorNumberReport(number), where);
}

void RunTimeError(int number, std::string_view report, const Site& where) {
  OfferStopToHook(number);
  if (stopping) std::_Exit(number);
  stopping = true;
  const std::string line = ReportLine(report);
  if (runtimeErrorLineShown) errorLineWriter(RuntimeErrorLine(number, where));
  EndProcess(number, &line);
}

void Exit(int exitCode) {
  OfferStopToHook(exitCode);
  stopping = true;
  EndProcess(exitCode, nullptr);
}

void Exit(int exitCode, std::string_view report) {
  OfferStopToHook(exitCode);
  stopping = true;
  const std::string line = ReportLine(report);
  EndProcess(exitCode, &line);
}

void SetProgramName(std::string_view name) { ProgramNameStore() = name; }

std::string ProgramName() { return ProgramNameStore(); }

void SetErrorLineWriter(LineWriter writer) {
  errorLineWriter = writer != nullptr ? writer : WritePlainLine;
}

void WriteNoticeLine(std::string_view line) { errorLineWriter(line); }

void AddCleanup(CleanupAction action) { Cleanups().push_back(action); }

void SetFileCleanup(CleanupAction action) { fileCleanup = action; }

void RunCleanups() {
  // Files first: nothing the run had not finished may stay behind.
  if (fileCleanup != nullptr) fileCleanup();
  auto& actions = Cleanups();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) (*it)();
}

void InstallOutOfMemoryStop() {
  mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
  mallopt(M_MMAP_THRESHOLD, kKeptFreeMemory);
  // Taken from the heap (below the mapping threshold, set first), so that giving it up
  // leaves it to the allocator instead of returning it to the host.
  if (outOfMemoryReserve == nullptr) outOfMemoryReserve = std::malloc(kOutOfMemoryReserve);
  // The heap grows in steps of a few MiB rather than by what each request lacks: pages
  // that are never touched cost no memory, and a run grows its heap a few times only.
  mallopt(M_TOP_PAD, kHeapGrowthStep);
  std::set_new_handler(OutOfMemoryHandler);
}

}  // namespace dos
