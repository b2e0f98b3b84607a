// A preloaded library (LD_PRELOAD) that stands between a program of the suite and the C
// library's file calls. For files under one folder it counts every open, read, write,
// seek, flush, rename, unlink and close, and it can make the Nth call of one kind fail
// with a chosen errno or kill the process with SIGKILL right before that call. It also
// pins the wall clock, so that the dates in reports and tally files are the same in
// every run. Its settings come from its own environment variables only:
//
//   FAULT_SHIM_ROOT    absolute folder; only files below it are counted or faulted
//   FAULT_SHIM_KIND    open, read, write, seek, flush, rename, unlink or close
//   FAULT_SHIM_AT      the occurrence (1 = first) of that kind that is faulted
//   FAULT_SHIM_ACTION  ENOSPC, EIO, EACCES, EMFILE, EROFS, or KILL
//   FAULT_SHIM_CLOCK   seconds since 1970 that time, gettimeofday and clock_gettime
//                      (CLOCK_REALTIME) report
//   FAULT_SHIM_COUNTS  a file that gets the counts when the process ends normally
//   FAULT_SHIM_LOG     a file that gets a record of every open, write, flush, rename,
//                      unlink and close of those files (shim_log.h)
//
// While it is loaded, the kernel refuses the submission ring (io_uring_setup fails with
// ENOSYS), so that the commit's flushes are plain fdatasync and fsync calls it sees. Only
// async-signal-safe work happens in the wrappers (no allocation): the programs remove files from
// their signal handlers.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tests/faults/shim_kinds.h"
#include "tests/faults/shim_log.h"
#include "tests/support/ring_refusal.h"

namespace {

using faults::Kind;

constexpr int kMaxTrackedFd = 4096;
constexpr size_t kPathSize = 4096;

struct ShimSettings {
  bool Loaded = false;
  char Root[kPathSize] = {};
  size_t RootLength = 0;
  int FaultKind = -1;
  long FaultAt = 0;
  int FaultErrno = 0;  // 0 with FaultKind set: kill
  bool ClockPinned = false;
  time_t Clock = 0;
  char CountsFile[kPathSize] = {};
};

ShimSettings settings;
// Atomic: the commit's flushes come from several threads at once.
std::atomic<long> counts[faults::kKindCount] = {};
std::atomic<bool> fired{false};
bool tracked[kMaxTrackedFd] = {};

void LoadSettings() {
  if (settings.Loaded) return;
  settings.Loaded = true;
  if (const char* root = std::getenv("FAULT_SHIM_ROOT")) {
    std::snprintf(settings.Root, sizeof settings.Root, "%s", root);
    settings.RootLength = std::strlen(settings.Root);
    while (settings.RootLength > 1 && settings.Root[settings.RootLength - 1] == '/')
      settings.Root[--settings.RootLength] = '\0';
  }
  const char* kind = std::getenv("FAULT_SHIM_KIND");
  const char* at = std::getenv("FAULT_SHIM_AT");
  const char* action = std::getenv("FAULT_SHIM_ACTION");
  if (kind != nullptr && at != nullptr && action != nullptr) {
    settings.FaultKind = faults::KindFromName(kind);
    settings.FaultAt = std::atol(at);
    settings.FaultErrno = faults::ErrnoFromName(action);
    if (settings.FaultErrno < 0) settings.FaultKind = -1;
  }
  if (const char* clock = std::getenv("FAULT_SHIM_CLOCK")) {
    settings.ClockPinned = true;
    settings.Clock = static_cast<time_t>(std::atoll(clock));
  }
  if (const char* file = std::getenv("FAULT_SHIM_COUNTS"))
    std::snprintf(settings.CountsFile, sizeof settings.CountsFile, "%s", file);
  if (const char* log = std::getenv("FAULT_SHIM_LOG")) faults::OpenShimLog(log);
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Appends `part` to `path` (which holds `length` bytes), folding ".", ".." and doubled
// separators, as the kernel would walk the name without following links.
void AppendComponents(char* path, size_t& length, const char* part) {
  while (*part != '\0') {
    while (*part == '/') ++part;
    const char* end = part;
    while (*end != '\0' && *end != '/') ++end;
    size_t size = static_cast<size_t>(end - part);
    if (size == 0 || (size == 1 && part[0] == '.')) {
    } else if (size == 2 && part[0] == '.' && part[1] == '.') {
      while (length > 0 && path[length - 1] != '/') --length;
      if (length > 1) --length;
    } else if (length + size + 2 < kPathSize) {
      if (length == 0 || path[length - 1] != '/') path[length++] = '/';
      std::memcpy(path + length, part, size);
      length += size;
    }
    path[length] = '\0';
    part = end;
  }
  if (length == 0) {
    path[0] = '/';
    path[1] = '\0';
    length = 1;
  }
}

// Is `name`, taken relative to `dirFd` as openat does, below the root folder? `path`
// (kPathSize bytes) gets its absolute form.
bool UnderRoot(int dirFd, const char* name, char* path) {
  LoadSettings();
  if (settings.RootLength == 0 || name == nullptr) return false;
  size_t length = 0;
  path[0] = '\0';
  if (name[0] != '/') {
    if (dirFd == AT_FDCWD) {
      if (getcwd(path, kPathSize) == nullptr) return false;
    } else {
      char link[32];
      std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
      ssize_t got = readlink(link, path, kPathSize - 1);
      if (got <= 0) return false;
      path[got] = '\0';
    }
    length = std::strlen(path);
  }
  AppendComponents(path, length, name);
  if (std::strncmp(path, settings.Root, settings.RootLength) != 0) return false;
  return path[settings.RootLength] == '\0' || path[settings.RootLength] == '/';
}

bool Tracked(int fd) { return fd >= 0 && fd < kMaxTrackedFd && tracked[fd]; }

void Track(int fd) {
  if (fd >= 0 && fd < kMaxTrackedFd) tracked[fd] = true;
}

void Untrack(int fd) {
  if (fd >= 0 && fd < kMaxTrackedFd) tracked[fd] = false;
}

void LogPath(char kind, const char* path) {
  faults::LogShimRecord(kind, -1, 0, path, std::strlen(path));
}

// A write that reached a tracked file, at `offset` (-1: at the descriptor's position).
void LogWrite(int fd, int64_t offset, const void* data, ssize_t written) {
  if (written <= 0 || !faults::ShimLogOpen() || !Tracked(fd)) return;
  if (offset < 0) {
    using SeekFn = off_t (*)(int, off_t, int);
    static SeekFn realSeek = Real<SeekFn>("lseek");
    offset = static_cast<int64_t>(realSeek(fd, 0, SEEK_CUR)) - written;
  }
  faults::LogShimRecord('W', fd, offset, data, static_cast<size_t>(written));
}

// Counts one call of `kind`; returns the errno it must fail with (0: let it run), or
// kills the process when that is the fault of this occurrence.
int CountCall(Kind kind) {
  LoadSettings();
  long occurrence = ++counts[static_cast<int>(kind)];
  if (settings.FaultKind != static_cast<int>(kind) || occurrence != settings.FaultAt) return 0;
  fired = true;
  if (settings.FaultErrno == 0) kill(getpid(), SIGKILL);
  return settings.FaultErrno;
}

void WriteCounts() {
  LoadSettings();
  if (settings.CountsFile[0] == '\0') return;
  using OpenFn = int (*)(const char*, int, ...);
  static OpenFn realOpen = Real<OpenFn>("open");
  int fd = realOpen(settings.CountsFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char text[512];
  size_t length = 0;
  for (int kind = 0; kind < faults::kKindCount; ++kind) {
    length += static_cast<size_t>(std::snprintf(text + length, sizeof text - length, "%s %ld\n",
                                                faults::KindName(static_cast<Kind>(kind)),
                                                counts[kind].load()));
  }
  length += static_cast<size_t>(
      std::snprintf(text + length, sizeof text - length, "fired %d\n", fired.load() ? 1 : 0));
  using WriteFn = ssize_t (*)(int, const void*, size_t);
  static WriteFn realWrite = Real<WriteFn>("write");
  if (realWrite(fd, text, length) < 0) {
  }
  using CloseFn = int (*)(int);
  static CloseFn realClose = Real<CloseFn>("close");
  realClose(fd);
}

__attribute__((destructor)) void WriteCountsAtExit() { WriteCounts(); }

mode_t ModeArgument(int flags, va_list arguments) {
  if ((flags & O_CREAT) == 0 && (flags & O_TMPFILE) != O_TMPFILE) return 0;
  return static_cast<mode_t>(va_arg(arguments, int));
}

// Every flavour of open comes here: count and maybe fail it, then open and track.
template <typename F, typename... Rest>
int OpenAt(F real, int dirFd, const char* name, int flags, Rest... rest) {
  char path[kPathSize];
  if (!UnderRoot(dirFd, name, path)) return real(rest...);
  if (int error = CountCall(Kind::Open)) {
    errno = error;
    return -1;
  }
  int fd = real(rest...);
  if (fd >= 0) {
    Track(fd);
    faults::LogShimRecord('O', fd, flags, path, std::strlen(path));
  }
  return fd;
}

// Counts and maybe fails a call on an open file; F is the real call.
template <typename Result, typename F>
Result OnFd(Kind kind, int fd, F real) {
  if (!Tracked(fd)) return real();
  if (int error = CountCall(kind)) {
    errno = error;
    return static_cast<Result>(-1);
  }
  return real();
}

// Counts and maybe fails a call on names; F is the real call.
template <typename F>
int OnNames(Kind kind, bool underRoot, F real) {
  if (!underRoot) return real();
  if (int error = CountCall(kind)) {
    errno = error;
    return -1;
  }
  return real();
}

// A rename or unlink below the root: counted, maybe failed, and logged when it happened.
template <typename F>
int OnRename(int fromDir, const char* from, int toDir, const char* to, F real) {
  char fromPath[kPathSize];
  char toPath[kPathSize];
  const bool under = UnderRoot(fromDir, from, fromPath) | UnderRoot(toDir, to, toPath);
  return OnNames(Kind::Rename, under, [&] {
    int result = real();
    if (result == 0 && under)
      faults::LogShimRecord('R', -1, 0, fromPath, std::strlen(fromPath), toPath,
                            std::strlen(toPath));
    return result;
  });
}

template <typename F>
int OnUnlink(int dirFd, const char* name, F real) {
  char path[kPathSize];
  const bool under = UnderRoot(dirFd, name, path);
  return OnNames(Kind::Unlink, under, [&] {
    int result = real();
    if (result == 0 && under) LogPath('U', path);
    return result;
  });
}

}  // namespace

// No shim can stand in the kernel's submission ring: refused from the start, as a kernel
// without it would, it leaves the commit's flushes to fsync and fdatasync below.
__attribute__((constructor)) static void RefuseTheRing() { suite_test::RefuseRingSetup(ENOSYS); }

#define SHIM_REAL(name, type) static auto real = Real<type>(#name)

extern "C" {

int open(const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  SHIM_REAL(open, int (*)(const char*, int, ...));
  return OpenAt(real, AT_FDCWD, name, flags, name, flags, mode);
}

int open64(const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  SHIM_REAL(open64, int (*)(const char*, int, ...));
  return OpenAt(real, AT_FDCWD, name, flags, name, flags, mode);
}

int openat(int dirFd, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  SHIM_REAL(openat, int (*)(int, const char*, int, ...));
  return OpenAt(real, dirFd, name, flags, dirFd, name, flags, mode);
}

int openat64(int dirFd, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  SHIM_REAL(openat64, int (*)(int, const char*, int, ...));
  return OpenAt(real, dirFd, name, flags, dirFd, name, flags, mode);
}

// The fortified forms that _FORTIFY_SOURCE builds call for an open without a mode.
int __open_2(const char* name, int flags) {
  SHIM_REAL(__open_2, int (*)(const char*, int));
  return OpenAt(real, AT_FDCWD, name, flags, name, flags);
}

int __open64_2(const char* name, int flags) {
  SHIM_REAL(__open64_2, int (*)(const char*, int));
  return OpenAt(real, AT_FDCWD, name, flags, name, flags);
}

int __openat_2(int dirFd, const char* name, int flags) {
  SHIM_REAL(__openat_2, int (*)(int, const char*, int));
  return OpenAt(real, dirFd, name, flags, dirFd, name, flags);
}

int __openat64_2(int dirFd, const char* name, int flags) {
  SHIM_REAL(__openat64_2, int (*)(int, const char*, int));
  return OpenAt(real, dirFd, name, flags, dirFd, name, flags);
}

int creat(const char* name, mode_t mode) {
  SHIM_REAL(creat, int (*)(const char*, mode_t));
  return OpenAt(real, AT_FDCWD, name, O_CREAT | O_WRONLY | O_TRUNC, name, mode);
}

int creat64(const char* name, mode_t mode) {
  SHIM_REAL(creat64, int (*)(const char*, mode_t));
  return OpenAt(real, AT_FDCWD, name, O_CREAT | O_WRONLY | O_TRUNC, name, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
  SHIM_REAL(read, ssize_t(*)(int, void*, size_t));
  return OnFd<ssize_t>(Kind::Read, fd, [&] { return real(fd, buffer, size); });
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  SHIM_REAL(pread, ssize_t(*)(int, void*, size_t, off_t));
  return OnFd<ssize_t>(Kind::Read, fd, [&] { return real(fd, buffer, size, offset); });
}

ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
  SHIM_REAL(pread64, ssize_t(*)(int, void*, size_t, off_t));
  return OnFd<ssize_t>(Kind::Read, fd, [&] { return real(fd, buffer, size, offset); });
}

ssize_t readv(int fd, const struct iovec* pieces, int count) {
  SHIM_REAL(readv, ssize_t(*)(int, const struct iovec*, int));
  return OnFd<ssize_t>(Kind::Read, fd, [&] { return real(fd, pieces, count); });
}

ssize_t write(int fd, const void* data, size_t size) {
  SHIM_REAL(write, ssize_t(*)(int, const void*, size_t));
  return OnFd<ssize_t>(Kind::Write, fd, [&] {
    ssize_t written = real(fd, data, size);
    LogWrite(fd, -1, data, written);
    return written;
  });
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  SHIM_REAL(pwrite, ssize_t(*)(int, const void*, size_t, off_t));
  return OnFd<ssize_t>(Kind::Write, fd, [&] {
    ssize_t written = real(fd, data, size, offset);
    LogWrite(fd, offset, data, written);
    return written;
  });
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  SHIM_REAL(pwrite64, ssize_t(*)(int, const void*, size_t, off_t));
  return OnFd<ssize_t>(Kind::Write, fd, [&] {
    ssize_t written = real(fd, data, size, offset);
    LogWrite(fd, offset, data, written);
    return written;
  });
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
  SHIM_REAL(writev, ssize_t(*)(int, const struct iovec*, int));
  return OnFd<ssize_t>(Kind::Write, fd, [&] {
    ssize_t written = real(fd, pieces, count);
    // Logged piece by piece, each at its place after the ones before it.
    if (written > 0 && faults::ShimLogOpen() && Tracked(fd)) {
      using SeekFn = off_t (*)(int, off_t, int);
      static SeekFn realSeek = Real<SeekFn>("lseek");
      int64_t at = static_cast<int64_t>(realSeek(fd, 0, SEEK_CUR)) - written;
      ssize_t left = written;
      for (int k = 0; k < count && left > 0; ++k) {
        const ssize_t piece = std::min<ssize_t>(left, static_cast<ssize_t>(pieces[k].iov_len));
        LogWrite(fd, at, pieces[k].iov_base, piece);
        at += piece;
        left -= piece;
      }
    }
    return written;
  });
}

off_t lseek(int fd, off_t offset, int whence) {
  SHIM_REAL(lseek, off_t(*)(int, off_t, int));
  return OnFd<off_t>(Kind::Seek, fd, [&] { return real(fd, offset, whence); });
}

off_t lseek64(int fd, off_t offset, int whence) {
  SHIM_REAL(lseek64, off_t(*)(int, off_t, int));
  return OnFd<off_t>(Kind::Seek, fd, [&] { return real(fd, offset, whence); });
}

int fsync(int fd) {
  SHIM_REAL(fsync, int (*)(int));
  return OnFd<int>(Kind::Flush, fd, [&] {
    int result = real(fd);
    if (result == 0 && Tracked(fd)) faults::LogShimRecord('S', fd, 0, nullptr, 0);
    return result;
  });
}

int fdatasync(int fd) {
  SHIM_REAL(fdatasync, int (*)(int));
  return OnFd<int>(Kind::Flush, fd, [&] {
    int result = real(fd);
    if (result == 0 && Tracked(fd)) faults::LogShimRecord('S', fd, 0, nullptr, 0);
    return result;
  });
}

// A failed close still releases the descriptor, as Linux does.
int close(int fd) {
  SHIM_REAL(close, int (*)(int));
  if (!Tracked(fd)) return real(fd);
  Untrack(fd);
  int error = CountCall(Kind::Close);
  faults::LogShimRecord('C', fd, 0, nullptr, 0);
  int result = real(fd);
  if (error == 0) return result;
  errno = error;
  return -1;
}

int rename(const char* from, const char* to) {
  SHIM_REAL(rename, int (*)(const char*, const char*));
  return OnRename(AT_FDCWD, from, AT_FDCWD, to, [&] { return real(from, to); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  SHIM_REAL(renameat, int (*)(int, const char*, int, const char*));
  return OnRename(fromDir, from, toDir, to, [&] { return real(fromDir, from, toDir, to); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  SHIM_REAL(renameat2, int (*)(int, const char*, int, const char*, unsigned));
  return OnRename(fromDir, from, toDir, to, [&] { return real(fromDir, from, toDir, to, flags); });
}

int unlink(const char* name) {
  SHIM_REAL(unlink, int (*)(const char*));
  return OnUnlink(AT_FDCWD, name, [&] { return real(name); });
}

int unlinkat(int dirFd, const char* name, int flags) {
  SHIM_REAL(unlinkat, int (*)(int, const char*, int));
  return OnUnlink(dirFd, name, [&] { return real(dirFd, name, flags); });
}

int remove(const char* name) {
  SHIM_REAL(remove, int (*)(const char*));
  return OnUnlink(AT_FDCWD, name, [&] { return real(name); });
}

time_t time(time_t* result) {
  LoadSettings();
  SHIM_REAL(time, time_t (*)(time_t*));
  if (!settings.ClockPinned) return real(result);
  if (result != nullptr) *result = settings.Clock;
  return settings.Clock;
}

int gettimeofday(struct timeval* now, void* zone) {
  LoadSettings();
  SHIM_REAL(gettimeofday, int (*)(struct timeval*, void*));
  if (!settings.ClockPinned) return real(now, zone);
  now->tv_sec = settings.Clock;
  now->tv_usec = 0;
  return 0;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
  LoadSettings();
  SHIM_REAL(clock_gettime, int (*)(clockid_t, struct timespec*));
  if (!settings.ClockPinned || (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE))
    return real(clock, now);
  now->tv_sec = settings.Clock;
  now->tv_nsec = 0;
  return 0;
}

// The error stop ends the process with _Exit, which runs no destructor: the counts are
// written first.
[[noreturn]] void _Exit(int status) {
  WriteCounts();
  SHIM_REAL(_Exit, void (*)(int));
  real(status);
  __builtin_unreachable();
}

[[noreturn]] void _exit(int status) {
  WriteCounts();
  SHIM_REAL(_exit, void (*)(int));
  real(status);
  __builtin_unreachable();
}

}  // extern "C"
