// power_loss_sweep [full|spread] [WORKERS]: records `korvanex /r` and `korvanex /r /n` on
// the sweep board (every file operation, in order), builds from each prefix of the
// operations the states a crash can leave (only what was flushed; everything; renames
// kept but unflushed data lost; seeded mixes of the unflushed folder operations; a
// temporary that the record names missing; the next start with the crashed run's process
// id), runs KORVANEX, Pinmark and korvastat as the next start on each, and prints per
// set of switches and family the crash points, the states, and the wrong next starts.
// Exit code 0 when no start went wrong, 1 otherwise, 2 for a wrong command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/faults/power_loss_sweep.h"

int main(int argc, char** argv) {
  const std::string size = argc >= 2 ? argv[1] : "full";
  const int workers = argc >= 3 ? std::atoi(argv[2]) : 8;
  if ((size != "full" && size != "spread") || workers < 1 || workers > 64 || argc > 3) {
    std::fprintf(stderr, "usage: power_loss_sweep [full|spread] [WORKERS]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const faults::PowerLossSweep sweep = faults::RunPowerLossSweep(size == "full", 4, workers);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s", faults::PowerLossSummary(sweep).c_str());
  std::printf("%zu distinct states, %zu next starts in %.1f seconds with %d workers\n",
              sweep.Cases.size(), sweep.Cases.size() * faults::kNextStartCount, seconds, workers);
  return faults::WrongStartCount(sweep) == 0 ? 0 : 1;
}
