// KORVANEX whose commit is cut, for the tests of what a crash leaves: the first argument
// names the step ("flushed", "record", "renamed:K") at which the run ends itself with
// SIGKILL, or "hold:MS" to keep the run (and its lock) at the first step for MS
// milliseconds; the other arguments are KORVANEX's switches.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "platform/replacements.h"
#include "platform/run_lock.h"
#include "reporter/area_loop.h"
#include "reporter/run_driver.h"

namespace {

dos::CommitStep cutStep = dos::CommitStep::Flushed;
size_t cutRenames = 0;
long holdMilliseconds = -1;

void CutCommit(dos::CommitStep step, size_t renames) {
  if (step != cutStep || renames != cutRenames) return;
  if (holdMilliseconds < 0) raise(SIGKILL);
  usleep(static_cast<useconds_t>(holdMilliseconds * 1000));
}

void ChooseCut(const std::string& cut) {
  if (cut == "record") cutStep = dos::CommitStep::RecordWhole;
  if (cut.rfind("renamed:", 0) == 0) {
    cutStep = dos::CommitStep::Renamed;
    cutRenames = std::stoul(cut.substr(8));
  }
  if (cut.rfind("hold:", 0) == 0) holdMilliseconds = std::stol(cut.substr(5));
  dos::SetCommitStepHookForTesting(CutCommit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ChooseCut(argv[1]);
  con::Start();
  reporter::RunState state;
  reporter::InitialiseRun(state);
  reporter::ExamineSwitches(state, reporter::ArgumentsOf(argc - 1, argv + 1));
  dos::StartGuardedWork("KORVANEX");
  reporter::ShowStartupScreen();
  reporter::LoadConfiguration(state);
  reporter::ShowVersionLine(state);
  reporter::ProcessAreas(state);
  reporter::ShowFarewell(state);
  con::Finish();
  return 0;
}
