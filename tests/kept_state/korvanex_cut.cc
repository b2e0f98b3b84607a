// KORVANEX whose commit is cut, for the tests of what a crash leaves: this unit is linked
// with KORVANEX's own main, and before main runs it reads from KVX_COMMIT_CUT (an
// environment variable of this test program only; the suite's programs read none) the
// step ("flushed", "record", "renamed:K") at which the run ends itself with SIGKILL, or
// "hold:MS" to keep the run (and its lock) at the first step for MS milliseconds.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files/replacements.h"
#include "platform/host/test_seams.h"

namespace {

dos::CommitStep cutStep = dos::CommitStep::Flushed;
size_t cutRenames = 0;
long holdMilliseconds = -1;

void CutCommit(dos::CommitStep step, size_t renames) {
  if (step != cutStep || renames != cutRenames) return;
  if (holdMilliseconds < 0) raise(SIGKILL);
  usleep(static_cast<useconds_t>(holdMilliseconds * 1000));
}

__attribute__((constructor)) void ChooseCut() {
  const char* setting = std::getenv("KVX_COMMIT_CUT");
  if (setting == nullptr) return;
  const std::string cut = setting;
  if (cut == "record") cutStep = dos::CommitStep::RecordWhole;
  if (cut.rfind("renamed:", 0) == 0) {
    cutStep = dos::CommitStep::Renamed;
    cutRenames = std::stoul(cut.substr(8));
  }
  if (cut.rfind("hold:", 0) == 0) holdMilliseconds = std::stol(cut.substr(5));
  dos::SetCommitStepHookForTesting(CutCommit);
}

}  // namespace
