// Writing the shim's log of file operations: async-signal-safe, no allocation.
#include "tests/faults/shim_log.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

namespace faults {
namespace {

int logFd = -1;

void PutLittle(unsigned char* at, uint64_t value, size_t size) {
  for (size_t k = 0; k < size; ++k) at[k] = static_cast<unsigned char>((value >> (8 * k)) & 0xFF);
}

}  // namespace

void OpenShimLog(const char* path) {
  using OpenFn = int (*)(const char*, int, ...);
  auto realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
  logFd = realOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool ShimLogOpen() { return logFd >= 0; }

void LogShimRecord(char kind, int fd, int64_t number, const void* first, size_t firstSize,
                   const void* second, size_t secondSize) {
  if (logFd < 0) return;
  unsigned char header[kShimLogHeaderSize];
  header[0] = static_cast<unsigned char>(kind);
  PutLittle(header + 1, static_cast<uint32_t>(fd), 4);
  PutLittle(header + 5, static_cast<uint64_t>(number), 8);
  PutLittle(header + 13, firstSize, 4);
  PutLittle(header + 17, secondSize, 4);
  iovec pieces[3] = {{header, sizeof header},
                     {const_cast<void*>(first), firstSize},
                     {const_cast<void*>(second), secondSize}};
  using WritevFn = ssize_t (*)(int, const iovec*, int);
  static auto realWritev = reinterpret_cast<WritevFn>(dlsym(RTLD_NEXT, "writev"));
  realWritev(logFd, pieces, 3);
}

}  // namespace faults
