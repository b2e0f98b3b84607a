// What the tests and the fault tools have set at each seam.
#include "platform/host/test_seams.h"

namespace dos {

namespace {

ClockSource testClock = nullptr;
int failingWrites = 0;
int failingErrno = 0;
CommitStepHook commitStepHook = nullptr;
FlushSettings flushSettings;
#ifdef SUITE_FUZZING
StopHook stopHook = nullptr;
#endif

}  // namespace

void SetClockForTesting(ClockSource source) { testClock = source; }

void FailWritesForTesting(int hostErrno, int count) {
  failingErrno = hostErrno;
  failingWrites = hostErrno == 0 ? 0 : count;
}

void SetCommitStepHookForTesting(CommitStepHook hook) { commitStepHook = hook; }

void SetFlushSettingsForTesting(const FlushSettings& settings) { flushSettings = settings; }

#ifdef SUITE_FUZZING
void SetStopHookForFuzzing(StopHook hook) { stopHook = hook; }
#endif

namespace internal {

ClockSource TestClock() { return testClock; }

bool WriteSeamFails(int& hostErrno) {
  if (failingWrites <= 0) return false;
  --failingWrites;
  hostErrno = failingErrno;
  return true;
}

void ReachCommitStep(CommitStep step, size_t renames) {
  if (commitStepHook != nullptr) commitStepHook(step, renames);
}

const FlushSettings& CurrentFlushSettings() { return flushSettings; }

#ifdef SUITE_FUZZING
StopHook FuzzingStopHook() { return stopHook; }
#endif

}  // namespace internal

}  // namespace dos
