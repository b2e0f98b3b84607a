// fault_sweep [full|spread] [WORKERS]: writes the sweep board, runs KORVANEX on copies of
// it with one fault each (a failing file call or a kill), starts the next program, runs
// KORVANEX again, and prints per set of switches and kind of call how many calls failed,
// how many kill points were tried, and how many cases left a mixed state, counted
// messages twice or lost them, left temporaries, or ended without their error line.
// Exit code 0 when no case went wrong, 1 otherwise, 2 for a wrong command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/faults/sweep.h"

int main(int argc, char** argv) {
  const std::string size = argc >= 2 ? argv[1] : "full";
  const int workers = argc >= 3 ? std::atoi(argv[2]) : 8;
  if ((size != "full" && size != "spread") || workers < 1 || workers > 64 || argc > 3) {
    std::fprintf(stderr, "usage: fault_sweep [full|spread] [WORKERS]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const faults::Sweep sweep = faults::RunSweep(size == "full", workers);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s", faults::SweepSummary(sweep).c_str());
  std::printf("%zu cases in %.1f seconds with %d workers\n", sweep.Cases.size(), seconds, workers);
  return faults::FailedCount(sweep) == 0 ? 0 : 1;
}
