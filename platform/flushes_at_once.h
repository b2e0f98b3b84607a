// Flushes issued at once: the commit's fdatasyncs and folder fsyncs go to the disk
// together from a few threads of the platform layer, so that the waits overlap instead
// of adding up. Each flush is the same call on the same descriptor as one issued alone,
// and each result is kept for its caller to check. Where no thread can be started, they
// run one after another on the calling thread.
#pragma once

#include <span>

namespace dos {

struct FlushJob {
  int Fd = -1;
  bool DataOnly = true;  // fdatasync; else fsync (a folder)
  int Error = 0;         // 0, or the host errno of the flush
};

// Runs every job's flush; returns once all are done. Signals stay with the calling
// thread: the helpers hold every signal blocked.
void FlushAtOnce(std::span<FlushJob> jobs);

}  // namespace dos
