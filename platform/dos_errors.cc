// DOS error numbers from host errors, and the one way every program stops on a failure.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/dos.h"
#include "platform/internal.h"

namespace dos {

namespace {

std::vector<CleanupAction>& Cleanups() {
  static std::vector<CleanupAction> actions;
  return actions;
}

void WritePlainLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

LineWriter errorLineWriter = WritePlainLine;
bool stopping = false;

#ifdef SUITE_FUZZING
StopHook stopHook = nullptr;
#endif

// A fuzz build hands the stop to its harness first; other builds have no hook.
void OfferStopToHook([[maybe_unused]] int number) {
#ifdef SUITE_FUZZING
  if (stopHook != nullptr && !stopping) stopHook(number);
#endif
}

// Memory held back for the stop itself: when the heap is exhausted, the stop gives it
// up first, so that writing its line and running the cleanups can still allocate.
constexpr size_t kOutOfMemoryReserve = size_t{1} << 20;
void* outOfMemoryReserve = nullptr;

void OutOfMemoryHandler() {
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
      return (operation == HostOperation::Create || operation == HostOperation::Rename)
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

void RunTimeError(int number, const Site& where) {
  OfferStopToHook(number);
  if (stopping) std::_Exit(number);
  stopping = true;
  errorLineWriter(RuntimeErrorLine(number, where));
  RunCleanups();
  std::fflush(nullptr);
  std::_Exit(number);
}

void Exit(int exitCode) {
  OfferStopToHook(exitCode);
  stopping = true;
  RunCleanups();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

#ifdef SUITE_FUZZING
void SetStopHookForFuzzing(StopHook hook) { stopHook = hook; }
#endif

void SetErrorLineWriter(LineWriter writer) {
  errorLineWriter = writer != nullptr ? writer : WritePlainLine;
}

void AddCleanup(CleanupAction action) { Cleanups().push_back(action); }

void RunCleanups() {
  // Files first: nothing the run had not finished may stay behind.
  internal::RemoveTemporaryFiles();
  DiscardReplacements();
  auto& actions = Cleanups();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) (*it)();
}

void InstallOutOfMemoryStop() {
  if (outOfMemoryReserve == nullptr) outOfMemoryReserve = std::malloc(kOutOfMemoryReserve);
  std::set_new_handler(OutOfMemoryHandler);
}

}  // namespace dos
