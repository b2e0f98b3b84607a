// The commit's flushes through the kernel's submission ring (io_uring): every job queued
// at once, one io_uring_enter for a ring's worth of them, each completion's result put in
// its own job. Where the ring can't be set up (a kernel without it, a filter that refuses
// it, a build without liburing) nothing is flushed here and the threads take the jobs.
#pragma once

#include <span>

#include "platform/commit/flush_job.h"

namespace dos {

// A job's Error while no result of its flush has come back.
constexpr int kNotFlushed = -1;

// Flushes the jobs whose Error is kNotFlushed through one ring, `entries` jobs a round
// (more jobs take more rounds). Returns false, having flushed nothing, when the ring
// can't be set up. A job whose result did not come back (the ring failed part-way)
// keeps kNotFlushed, for another route to flush again: a second flush of the same
// descriptor is harmless.
bool FlushThroughRing(std::span<FlushJob> jobs, unsigned entries);

}  // namespace dos
