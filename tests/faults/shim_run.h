// Runs a built program of the suite under the fault shim, in a board folder.
#pragma once

#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/shim_kinds.h"
#include "tests/fixture_writer/run_program.h"

namespace faults {

// The fault of one run: the `At`-th call of kind `Call` fails with the errno named `Action`
// ("EIO", ...) or is where the process is killed ("KILL"). `At` 0: no fault.
struct ShimFault {
  Kind Call = Kind::Open;
  long At = 0;
  std::string Action = "EIO";
};

// What the shim counted in a run that ended by itself (a killed run writes nothing).
struct ShimCounts {
  bool Written = false;
  std::array<long, kKindCount> PerKind = {};
  bool Fired = false;
  long Of(Kind kind) const { return PerKind[static_cast<size_t>(kind)]; }
};

struct ShimRun {
  fixture::ProgramResult Result;
  ShimCounts Counts;
};

// The moment the shim's clock shows: noon (UTC) of a day of 2026, which starts
// January 1 at day 1.
time_t ShimClockOfDay(int dayOfYear);

// Runs bin/`program` with `arguments` in `board` under the shim: calls on files below
// `counted` (the board itself when empty) are counted and `fault` is injected; the
// clock shows `clock` (0: the host's clock runs); standard input gives `input`, then ends.
ShimRun RunUnderShim(const std::string& program, const std::vector<std::string>& arguments,
                     const std::filesystem::path& board, const ShimFault& fault, time_t clock,
                     const std::filesystem::path& counted = {}, const std::string& input = {});

// The shared library of the shim, as the build made it.
std::filesystem::path ShimLibrary();

}  // namespace faults
