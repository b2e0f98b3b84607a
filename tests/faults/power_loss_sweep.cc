// The power-loss sweep from the board to its figures.
#include "tests/faults/power_loss_sweep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/faults/sweep_board.h"
#include "tests/support/scratch_folder.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

std::string EncodeOutcome(size_t index, const CrashOutcome& outcome) {
  std::string line = std::to_string(index);
  for (size_t start = 0; start < kNextStartCount; ++start)
    line += " " + std::to_string(outcome.Wrong[start]) + std::to_string(outcome.Stopped[start]);
  for (char& c : line) c = c == '\n' ? ' ' : c;
  std::string detail = outcome.Detail;
  for (char& c : detail) c = c == '\n' || c == '\t' ? ' ' : c;
  return line + "\t" + detail;
}

bool DecodeOutcome(const std::string& text, size_t& index, CrashOutcome& outcome) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return false;
  std::istringstream fields(text.substr(0, tab));
  fields >> index;
  for (size_t start = 0; start < kNextStartCount; ++start) {
    std::string flags;
    fields >> flags;
    if (flags.size() != 2) return false;
    outcome.Wrong[start] = flags[0] == '1';
    outcome.Stopped[start] = flags[1] == '1';
  }
  outcome.Detail = text.substr(tab + 1);
  return !fields.fail();
}

[[noreturn]] void RunWorker(const PowerLossSweep& sweep, int worker, int workers,
                            const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream out(folder / "outcomes");
  for (size_t i = static_cast<size_t>(worker); i < sweep.Cases.size();
       i += static_cast<size_t>(workers)) {
    const CrashCase& crash = sweep.Cases[i];
    out << EncodeOutcome(i,
                         RunCrashCase(sweep.References[crash.Reference], crash, folder / "board"))
        << '\n'
        << std::flush;
  }
  out.close();
  _exit(out ? 0 : 1);
}

std::vector<CrashOutcome> RunInParallel(const PowerLossSweep& sweep, int workers,
                                        const fs::path& scratch) {
  std::vector<pid_t> children;
  std::fflush(nullptr);
  for (int worker = 0; worker < workers; ++worker) {
    const pid_t child = fork();
    if (child == 0)
      RunWorker(sweep, worker, workers, scratch / ("worker" + std::to_string(worker)));
    if (child > 0) children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  std::vector<CrashOutcome> outcomes(sweep.Cases.size());
  std::vector<bool> done(sweep.Cases.size(), false);
  for (int worker = 0; worker < workers; ++worker) {
    std::ifstream in(scratch / ("worker" + std::to_string(worker)) / "outcomes");
    std::string line;
    size_t index = 0;
    CrashOutcome outcome;
    while (std::getline(in, line))
      if (DecodeOutcome(line, index, outcome) && index < outcomes.size()) {
        outcomes[index] = outcome;
        done[index] = true;
        outcome = {};
      }
  }
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (done[i]) continue;
    for (bool& wrong : outcomes[i].Wrong) wrong = true;
    outcomes[i].Detail = "its worker stopped before this case ended";
  }
  return outcomes;
}

}  // namespace

PowerLossSweep RunPowerLossSweep(bool full, size_t stride, int workers) {
  const fs::path scratch =
      suite_test::MakeScratchFolder(full ? "power-loss-sweep" : "power-loss-spread");
  const fs::path board = scratch / "board";
  WriteSweepBoard(board, full ? kFullBoard : kSmallBoard);
  PowerLossSweep sweep;
  for (const SweptRun& run : SweptRuns(board, scratch)) {
    sweep.References.push_back(MakePowerLossReference(run.Board, run.Switches, scratch));
    std::vector<size_t> points, states;
    std::vector<CrashCase> cases = PlanCrashCases(
        sweep.References.back(), sweep.References.size() - 1, full ? 1 : stride, points, states);
    sweep.Points.push_back(points);
    sweep.States.push_back(states);
    for (CrashCase& crash : cases) sweep.Cases.push_back(std::move(crash));
  }
  sweep.Outcomes = RunInParallel(sweep, workers, scratch);
  return sweep;
}

std::string PowerLossSummary(const PowerLossSweep& sweep) {
  char line[256];
  std::string text =
      "switches    family                       points  states distinct"
      "  wrong: korvanex pinmark korvastat  stopped\n";
  for (size_t r = 0; r < sweep.References.size(); ++r) {
    for (size_t f = 0; f < kCaseFamilyCount; ++f) {
      size_t distinct = 0, wrong[kNextStartCount] = {}, stopped = 0;
      for (size_t i = 0; i < sweep.Cases.size(); ++i) {
        const CrashCase& crash = sweep.Cases[i];
        if (crash.Reference != r || static_cast<size_t>(crash.Family) != f) continue;
        ++distinct;
        for (size_t s = 0; s < kNextStartCount; ++s) {
          wrong[s] += sweep.Outcomes[i].Wrong[s];
          stopped += sweep.Outcomes[i].Stopped[s];
        }
      }
      std::snprintf(line, sizeof line, "%-10s  %-27s %6zu %7zu %8zu  %15zu %7zu %9zu %8zu\n",
                    sweep.References[r].Label.c_str(), CaseFamilyName(static_cast<CaseFamily>(f)),
                    sweep.Points[r][f], sweep.States[r][f], distinct, wrong[0], wrong[1], wrong[2],
                    stopped);
      text += line;
    }
  }
  size_t shown = 0;
  for (size_t i = 0; i < sweep.Cases.size() && shown < 30; ++i) {
    if (!sweep.Outcomes[i].AnyWrong()) continue;
    const CrashCase& crash = sweep.Cases[i];
    text += sweep.References[crash.Reference].Label + ", " + CaseFamilyName(crash.Family) +
            ", after operation " + std::to_string(crash.Point) + ": " + sweep.Outcomes[i].Detail +
            "\n";
    ++shown;
  }
  return text;
}

size_t WrongStartCount(const PowerLossSweep& sweep) {
  size_t wrong = 0;
  for (const CrashOutcome& outcome : sweep.Outcomes)
    for (bool w : outcome.Wrong) wrong += w;
  return wrong;
}

}  // namespace faults
