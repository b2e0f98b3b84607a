// Worker processes of the sweep. Each one is a fork of the sweep that runs every
// `workers`-th case and writes one line per outcome into a file of its own; the
// environment that the shim needs is set in the worker, so workers never share it.
#include "tests/faults/sweep_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace faults {
namespace {

namespace fs = std::filesystem;

std::string EncodeOutcome(size_t index, const CaseOutcome& o) {
  std::ostringstream line;
  line << index << ' ' << o.Fired << ' ' << o.ExitCode << ' ' << o.BadExit << ' ' << o.PassedOver
       << ' ' << o.Mixed << ' ' << o.Miscounted << ' ' << o.Leftovers << '\t' << o.Detail;
  return line.str();
}

// Reads one line of EncodeOutcome; false for a line that is cut short.
bool DecodeOutcome(const std::string& text, size_t& index, CaseOutcome& o) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return false;
  std::istringstream fields(text.substr(0, tab));
  fields >> index >> o.Fired >> o.ExitCode >> o.BadExit >> o.PassedOver >> o.Mixed >>
      o.Miscounted >> o.Leftovers;
  o.Detail = text.substr(tab + 1);
  return !fields.fail();
}

[[noreturn]] void RunWorker(const std::vector<SweepReference>& references,
                            const std::vector<FaultCase>& cases, int worker, int workers,
                            const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream out(folder / "outcomes");
  for (size_t i = static_cast<size_t>(worker); i < cases.size();
       i += static_cast<size_t>(workers)) {
    const FaultCase& c = cases[i];
    out << EncodeOutcome(i, RunFaultCase(references[c.Reference], c.Fault, folder / "board"))
        << '\n'
        << std::flush;
  }
  out.close();
  _exit(out ? 0 : 1);
}

}  // namespace

std::vector<CaseOutcome> RunCasesInParallel(const std::vector<SweepReference>& references,
                                            const std::vector<FaultCase>& cases, int workers,
                                            const fs::path& scratch) {
  std::vector<pid_t> children;
  std::fflush(nullptr);
  for (int worker = 0; worker < workers; ++worker) {
    const fs::path folder = scratch / ("worker" + std::to_string(worker));
    pid_t child = fork();
    if (child < 0) std::perror("fault sweep: fork");
    if (child == 0) RunWorker(references, cases, worker, workers, folder);
    if (child > 0) children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  std::vector<CaseOutcome> outcomes(cases.size());
  std::vector<bool> done(cases.size(), false);
  for (int worker = 0; worker < workers; ++worker) {
    std::ifstream in(scratch / ("worker" + std::to_string(worker)) / "outcomes");
    std::string line;
    while (std::getline(in, line)) {
      size_t index = 0;
      CaseOutcome outcome;
      if (!DecodeOutcome(line, index, outcome) || index >= cases.size()) continue;
      outcomes[index] = outcome;
      done[index] = true;
    }
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    if (done[i]) continue;
    outcomes[i].BadExit = true;
    outcomes[i].Detail = "its worker stopped before this case ended";
  }
  return outcomes;
}

}  // namespace faults
