// Standard output in large pieces. The buffer is plain static memory, so that a signal
// handler can write it out without allocating.
#include "platform/host/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace dos {
namespace {

constexpr size_t kPieceSize = 32768;
// Lines never wait longer than this for the rest of their piece, so that a log that is
// being watched stays current.
constexpr long kLongestWaitNanoseconds = 200'000'000;

char gPiece[kPieceSize];
volatile size_t gFill = 0;
timespec gOldest{};

void WriteAll(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t put = write(STDOUT_FILENO, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // a reader that is gone costs nothing but the lines
    bytes += put;
    size -= static_cast<size_t>(put);
  }
}

long NanosecondsSince(const timespec& then) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - then.tv_sec) * 1'000'000'000L + (now.tv_nsec - then.tv_nsec);
}

// Whatever was gathered goes out when the process ends, after every exit handler that
// registered during the run (the console's last lines among them).
struct FlushAtEnd {
  ~FlushAtEnd() { FlushStandardOutput(); }
} gFlushAtEnd;

}  // namespace

void GatherStandardOutput(std::string_view bytes) {
  if (bytes.empty()) return;
  if (gFill + bytes.size() > kPieceSize) FlushStandardOutput();
  if (bytes.size() > kPieceSize) {
    WriteAll(bytes.data(), bytes.size());
    return;
  }
  if (gFill == 0) clock_gettime(CLOCK_MONOTONIC, &gOldest);
  std::memcpy(gPiece + gFill, bytes.data(), bytes.size());
  gFill = gFill + bytes.size();
  if (NanosecondsSince(gOldest) >= kLongestWaitNanoseconds) FlushStandardOutput();
}

void FlushStandardOutput() {
  const size_t fill = gFill;
  gFill = 0;
  if (fill > 0) WriteAll(gPiece, fill);
}

}  // namespace dos
