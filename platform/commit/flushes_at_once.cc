// FlushAtOnce's routes. The ring takes the jobs where it can be set up; the helper
// threads take what is left: each takes the next job until none is left, and the calling
// thread takes jobs too, so that the jobs get done with no helper at all.
#include "platform/commit/flushes_at_once.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/commit/flush_ring.h"
#include "platform/host/test_seams.h"

namespace dos {
namespace {

// Enough to keep a disk's queue full; each helper costs a few system calls to start.
constexpr size_t kMostHelpers = 8;
constexpr size_t kHelperStack = size_t{64} << 10;

struct Queue {
  std::span<FlushJob> Jobs;
  std::atomic<size_t> Next{0};
};

void WorkQueue(Queue& queue) {
  for (size_t k = queue.Next.fetch_add(1); k < queue.Jobs.size(); k = queue.Next.fetch_add(1)) {
    FlushJob& job = queue.Jobs[k];
    if (job.Error != kNotFlushed) continue;
    const int result = job.DataOnly ? fdatasync(job.Fd) : fsync(job.Fd);
    job.Error = result == 0 ? 0 : errno;
  }
}

void* Helper(void* queue) {
  WorkQueue(*static_cast<Queue*>(queue));
  return nullptr;
}

// The helpers' stacks: static, so that starting one maps no memory of its own.
alignas(4096) char helperStacks[kMostHelpers][kHelperStack];

// Starts up to `wanted` helpers on the queue, with every signal blocked in them; returns
// how many started.
size_t StartHelpers(Queue& queue, size_t wanted, pthread_t* helpers) {
  if (wanted == 0) return 0;
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  size_t started = 0;
  for (; started < wanted; ++started) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) break;
    const bool made =
        pthread_attr_setstack(&attributes, helperStacks[started], kHelperStack) == 0 &&
        pthread_create(&helpers[started], &attributes, Helper, &queue) == 0;
    pthread_attr_destroy(&attributes);
    if (!made) break;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}

// The jobs still waiting for a flush, from the helpers and the calling thread; returns
// how many there were.
size_t FlushOnThreads(std::span<FlushJob> jobs) {
  Queue queue;
  queue.Jobs = jobs;
  const auto waiting = static_cast<size_t>(std::count_if(
      jobs.begin(), jobs.end(), [](const FlushJob& job) { return job.Error == kNotFlushed; }));
  pthread_t helpers[kMostHelpers];
  const size_t wanted = std::min(kMostHelpers, waiting > 1 ? waiting - 1 : 0);
  const size_t started = StartHelpers(queue, wanted, helpers);
  WorkQueue(queue);
  for (size_t k = 0; k < started; ++k) pthread_join(helpers[k], nullptr);
  return waiting;
}

}  // namespace

FlushRoute FlushAtOnce(std::span<FlushJob> jobs) {
  const FlushSettings& settings = internal::CurrentFlushSettings();
  for (FlushJob& job : jobs) job.Error = kNotFlushed;
  const bool ring = !settings.RingRefused && jobs.size() >= settings.RingFrom &&
                    FlushThroughRing(jobs, settings.RingEntries);
  const size_t left = FlushOnThreads(jobs);
  if (!ring) return FlushRoute::Threads;
  return left == 0 ? FlushRoute::Ring : FlushRoute::RingAndThreads;
}

}  // namespace dos
