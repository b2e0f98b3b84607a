// The flushes' ring: a round queues up to `entries` flushes, each tagged with its job's
// index, submits them and waits for all of them in one io_uring_enter (again only when
// a signal cuts the wait short); the kernel's workers run the flushes side by side.
#include "platform/commit/flush_ring.h"

#include <cerrno>
#include <cstdint>

#if SUITE_HAVE_LIBURING
#include <liburing.h>
#endif

namespace dos {

#if SUITE_HAVE_LIBURING
namespace {

// Takes every completion in the ring into its job; returns how many there were.
unsigned TakeCompletions(io_uring& ring, std::span<FlushJob> jobs) {
  unsigned taken = 0;
  unsigned head = 0;
  io_uring_cqe* completion = nullptr;
  io_uring_for_each_cqe(&ring, head, completion) {
    const uint64_t k = io_uring_cqe_get_data64(completion);
    if (k < jobs.size()) jobs[k].Error = completion->res < 0 ? -completion->res : 0;
    ++taken;
  }
  io_uring_cq_advance(&ring, taken);
  return taken;
}

// Submits the queued flushes and waits for all `queued` results. False when the ring
// fails: the jobs whose results are missing keep kNotFlushed.
bool FinishRound(io_uring& ring, std::span<FlushJob> jobs, unsigned queued) {
  unsigned done = 0;
  while (done < queued) {
    const int result = io_uring_submit_and_wait(&ring, queued - done);
    if (result < 0 && result != -EINTR) return false;
    done += TakeCompletions(ring, jobs);
  }
  return true;
}

// Queues the flush of job `k`. A round never holds more than the ring, so there is room;
// false (and nothing queued) if there were none.
bool Queue(io_uring& ring, const FlushJob& job, size_t k) {
  io_uring_sqe* entry = io_uring_get_sqe(&ring);
  if (entry == nullptr) return false;
  io_uring_prep_fsync(entry, job.Fd, job.DataOnly ? IORING_FSYNC_DATASYNC : 0);
  io_uring_sqe_set_data64(entry, k);
  return true;
}

}  // namespace

bool FlushThroughRing(std::span<FlushJob> jobs, unsigned entries) {
  if (entries == 0) return false;
  size_t waiting = 0;
  for (const FlushJob& job : jobs) waiting += job.Error == kNotFlushed ? 1 : 0;
  if (waiting == 0) return true;
  const unsigned size = waiting < entries ? static_cast<unsigned>(waiting) : entries;
  io_uring ring;
  if (io_uring_queue_init(size, &ring, 0) < 0) return false;
  unsigned queued = 0;
  bool working = true;
  for (size_t k = 0; k < jobs.size() && working; ++k) {
    if (jobs[k].Error != kNotFlushed) continue;
    const bool queuedThis = Queue(ring, jobs[k], k);
    queued += queuedThis ? 1 : 0;
    if (queued == size || !queuedThis) {
      working = FinishRound(ring, jobs, queued) && queuedThis;
      queued = 0;
    }
  }
  if (working && queued > 0) FinishRound(ring, jobs, queued);
  io_uring_queue_exit(&ring);
  return true;
}

#else

bool FlushThroughRing(std::span<FlushJob>, unsigned) { return false; }

#endif

}  // namespace dos
