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
#include <cstdint>
#include <new>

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

// The helpers, once started, stay for the rest of the process: parked between rounds,
// each round wakes them to take its jobs, so that the rounds of a commit after the first
// start no thread. A round's queue lives on its caller's stack: the caller takes it away
// and waits until no helper works on it before it returns.
struct Pool {
  pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t Wake = PTHREAD_COND_INITIALIZER;
  pthread_cond_t Left = PTHREAD_COND_INITIALIZER;
  Queue* Current = nullptr;  // the round's queue while it takes helpers
  uint64_t Round = 0;
  size_t Busy = 0;  // helpers working on the current queue
  size_t Started = 0;
};

// Never destroyed, since parked helpers wait on it until the process ends. A child of
// fork has none of the parent's helpers: its pool starts afresh in the same place.
Pool* pool = nullptr;

Pool& ThePool() {
  if (pool == nullptr) {
    pool = new Pool;
    pthread_atfork(nullptr, nullptr, [] { new (pool) Pool; });
  }
  return *pool;
}

void* Helper(void* started) {
  Pool& helpers = *static_cast<Pool*>(started);
  uint64_t seen = 0;
  pthread_mutex_lock(&helpers.Lock);
  for (;;) {
    while (helpers.Round == seen) pthread_cond_wait(&helpers.Wake, &helpers.Lock);
    seen = helpers.Round;
    Queue* queue = helpers.Current;
    if (queue == nullptr) continue;  // woken too late: the round is over
    ++helpers.Busy;
    pthread_mutex_unlock(&helpers.Lock);
    WorkQueue(*queue);
    pthread_mutex_lock(&helpers.Lock);
    if (--helpers.Busy == 0) pthread_cond_signal(&helpers.Left);
  }
}

// The helpers' stacks: static, so that starting one maps no memory of its own.
alignas(4096) char helperStacks[kMostHelpers][kHelperStack];

// Starts helpers, with every signal blocked in them, until the pool has `wanted` (as
// many as it can); called with the pool's lock held. A helper started now sees the
// current round as new.
void StartHelpers(Pool& helpers, size_t wanted) {
  if (helpers.Started >= wanted) return;
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  for (; helpers.Started < wanted; ++helpers.Started) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) break;
    pthread_t helper;
    const bool made =
        pthread_attr_setstack(&attributes, helperStacks[helpers.Started], kHelperStack) == 0 &&
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
        pthread_create(&helper, &attributes, Helper, &helpers) == 0;
    pthread_attr_destroy(&attributes);
    if (!made) break;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// The jobs still waiting for a flush, from the helpers and the calling thread; returns
// how many there were.
size_t FlushOnThreads(std::span<FlushJob> jobs) {
  Queue queue;
  queue.Jobs = jobs;
  const auto waiting = static_cast<size_t>(std::count_if(
      jobs.begin(), jobs.end(), [](const FlushJob& job) { return job.Error == kNotFlushed; }));
  if (waiting <= 1) {
    WorkQueue(queue);
    return waiting;
  }
  Pool& helpers = ThePool();
  pthread_mutex_lock(&helpers.Lock);
  helpers.Current = &queue;
  ++helpers.Round;
  // As many helpers as the round has jobs for beside this thread; the others sleep on.
  const size_t wanted = std::min(kMostHelpers, waiting - 1);
  const size_t parked = std::min(helpers.Started, wanted);
  StartHelpers(helpers, wanted);
  for (size_t k = 0; k < parked; ++k) pthread_cond_signal(&helpers.Wake);
  pthread_mutex_unlock(&helpers.Lock);
  WorkQueue(queue);
  pthread_mutex_lock(&helpers.Lock);
  helpers.Current = nullptr;
  while (helpers.Busy != 0) pthread_cond_wait(&helpers.Left, &helpers.Lock);
  pthread_mutex_unlock(&helpers.Lock);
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
