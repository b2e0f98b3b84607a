// Flushes issued at once: the commit's fdatasyncs and folder fsyncs go to the disk
// together, so that the waits overlap instead of adding up: through the kernel's
// submission ring where it can be set up, else from a few threads of the platform layer,
// else one after another on the calling thread. Each flush is the same operation on the
// same descriptor as one issued alone, and each result is kept for its caller to check.
#pragma once

#include <cstddef>
#include <span>

#include "platform/commit/flush_job.h"

namespace dos {

// How FlushAtOnce issued the flushes: all through the ring, all from the threads, or
// through a ring that failed part-way and the threads for what it left.
enum class FlushRoute { Ring, Threads, RingAndThreads };

// Runs every job's flush; returns once all are done. Signals stay with the calling
// thread: the helper threads hold every signal blocked, the ring's workers take none.
// The helpers, once started, stay parked for the next call until the process ends.
// Setting up a ring costs more than starting a few threads: below 16 jobs the threads
// take them (FlushSettings, test_seams.h).
FlushRoute FlushAtOnce(std::span<FlushJob> jobs);

}  // namespace dos
