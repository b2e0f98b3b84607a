// The seams through which tests and the fault tools reach into the platform layer: a
// clock of their own, writes that fail, a look at each step of a commit, the choices of
// the commit's flushes and, in fuzz builds, the stop handed to the harness. No program and no
// public header includes this file; the units at each seam include it to ask whether a test has set
// it.
#pragma once

#include <cstddef>

namespace dos {

struct DateTime;

// Reads the clock from `source` from now on; nullptr puts the host clock back.
using ClockSource = DateTime (*)();
void SetClockForTesting(ClockSource source);

// Makes the next `count` calls to the host's write fail with `hostErrno` (0 turns it off).
void FailWritesForTesting(int hostErrno, int count = 1);

// Called at each step of CommitReplacements, so that a test can end the process there
// (with SIGKILL, as a crash would): once every new file is flushed and before korvan.int
// is written (Flushed, 0), once korvan.int is whole (RecordWhole, 0), and after the k-th
// rename (Renamed, k; the renames of RecoverInterruptedCommit count too). nullptr removes
// the hook.
enum class CommitStep { Flushed, RecordWhole, Renamed };
using CommitStepHook = void (*)(CommitStep step, size_t renames);
void SetCommitStepHookForTesting(CommitStepHook hook);

// The choices FlushAtOnce (flushes_at_once.h) makes by itself. Setting up a ring costs
// more than starting a few threads: below RingFrom jobs the threads take them.
struct FlushSettings {
  unsigned RingEntries = 1024;  // more jobs take more rounds of the ring
  size_t RingFrom = 16;         // the fewest jobs that go through the ring
  bool RingRefused = false;     // behave as on a kernel without the ring
};
// FlushAtOnce makes these choices from now on; FlushSettings{} puts the defaults back.
void SetFlushSettingsForTesting(const FlushSettings& settings);

#ifdef SUITE_FUZZING
// Fuzz builds only: RunTimeError and Exit first call `hook` with their number. A hook
// that throws hands the stop back to the harness as the ordinary end of one input; the
// unwinding closes the open files and drops unfinished creations. nullptr turns it off.
using StopHook = void (*)(int number);
void SetStopHookForFuzzing(StopHook hook);
#endif

namespace internal {

// The units' side of each seam.
ClockSource TestClock();
// Does the next host write fail? Then `hostErrno` is set to the error it fails with.
bool WriteSeamFails(int& hostErrno);
void ReachCommitStep(CommitStep step, size_t renames);
const FlushSettings& CurrentFlushSettings();
#ifdef SUITE_FUZZING
StopHook FuzzingStopHook();
#endif

}  // namespace internal

}  // namespace dos
