// Runs a program under the fault shim: the shim's settings go into the environment of
// the child (the programs themselves read no environment), its counts come back in a
// file beside the board.
#include "tests/faults/shim_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef FAULT_SHIM_LIBRARY
#error "FAULT_SHIM_LIBRARY names the built shim"
#endif

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShimVariables[] = {
    "LD_PRELOAD",        "FAULT_SHIM_ROOT",  "FAULT_SHIM_KIND",  "FAULT_SHIM_AT",
    "FAULT_SHIM_ACTION", "FAULT_SHIM_CLOCK", "FAULT_SHIM_COUNTS"};

ShimCounts ReadCounts(const fs::path& file) {
  ShimCounts counts;
  std::ifstream in(file);
  std::string name;
  long value = 0;
  while (in >> name >> value) {
    counts.Written = true;
    if (name == "fired") counts.Fired = value != 0;
    int kind = KindFromName(name.c_str());
    if (kind >= 0) counts.PerKind[static_cast<size_t>(kind)] = value;
  }
  return counts;
}

}  // namespace

time_t ShimClockOfDay(int dayOfYear) {
  constexpr time_t kNewYear2026 = 1767225600;  // 2026-01-01 00:00 UTC
  return kNewYear2026 + (dayOfYear - 1) * time_t{86400} + 12 * 3600;
}

fs::path ShimLibrary() { return FAULT_SHIM_LIBRARY; }

ShimRun RunUnderShim(const std::string& program, const std::vector<std::string>& arguments,
                     const fs::path& board, const ShimFault& fault, time_t clock,
                     const fs::path& counted, const std::string& input) {
  const fs::path root = fs::canonical(board);
  const fs::path countedRoot = counted.empty() ? root : fs::weakly_canonical(counted);
  const fs::path countsFile = root.parent_path() / (root.filename().string() + ".counts");
  fs::remove(countsFile);
  setenv("LD_PRELOAD", ShimLibrary().c_str(), 1);
  setenv("FAULT_SHIM_ROOT", countedRoot.c_str(), 1);
  if (clock != 0) setenv("FAULT_SHIM_CLOCK", std::to_string(clock).c_str(), 1);
  setenv("FAULT_SHIM_COUNTS", countsFile.c_str(), 1);
  if (fault.At > 0) {
    setenv("FAULT_SHIM_KIND", KindName(fault.Call), 1);
    setenv("FAULT_SHIM_AT", std::to_string(fault.At).c_str(), 1);
    setenv("FAULT_SHIM_ACTION", fault.Action.c_str(), 1);
  }
  ShimRun run;
  run.Result = fixture::RunProgram(program, arguments, root, input);
  for (const char* name : kShimVariables) unsetenv(name);
  run.Counts = ReadCounts(countsFile);
  fs::remove(countsFile);
  return run;
}

}  // namespace faults
