// The plans of the fault sweep and their cases.
#include "tests/faults/sweep_plan.h"

#include <set>
#include <tuple>

namespace faults {
namespace {

const std::vector<std::string> kErrnos = {"ENOSPC", "EIO", "EACCES", "EMFILE", "EROFS"};

}  // namespace

std::vector<PlanRow> FullPlan() {
  std::vector<PlanRow> plan;
  for (Kind kind : {Kind::Open, Kind::Write, Kind::Flush, Kind::Rename, Kind::Close, Kind::Unlink})
    plan.push_back({kind, kErrnos, {}});
  // Reads and seeks are mostly the scan's, one pair per origin line looked for: every
  // one fails with EIO, a spread with the other errnos.
  plan.push_back({Kind::Read, {"EIO"}, {}});
  plan.push_back({Kind::Read, {"ENOSPC", "EACCES", "EMFILE", "EROFS"}, {.Every = 25, .Last = 5}});
  plan.push_back({Kind::Seek, {"EIO"}, {.Every = 5, .Last = 5}});
  plan.push_back({Kind::Rename, {"KILL"}, {}});
  plan.push_back({Kind::Flush, {"KILL"}, {}});
  plan.push_back({Kind::Unlink, {"KILL"}, {}});
  plan.push_back({Kind::Write, {"KILL"}, {.Every = 50, .Last = 5}});
  plan.push_back({Kind::Open, {"KILL"}, {.Every = 10, .Last = 5}});
  return plan;
}

std::vector<PlanRow> SpreadPlan() {
  std::vector<PlanRow> plan;
  for (Kind kind :
       {Kind::Open, Kind::Read, Kind::Write, Kind::Flush, Kind::Rename, Kind::Close, Kind::Unlink})
    plan.push_back({kind, kErrnos, {.Spread = 3}});
  plan.push_back({Kind::Seek, {"EIO"}, {.Spread = 3}});
  plan.push_back({Kind::Rename, {"KILL"}, {}});
  plan.push_back({Kind::Flush, {"KILL"}, {}});
  plan.push_back({Kind::Rename, {"EIO"}, {}});
  plan.push_back({Kind::Write, {"KILL"}, {.Spread = 8}});
  plan.push_back({Kind::Unlink, {"KILL"}, {.Spread = 4}});
  plan.push_back({Kind::Open, {"EIO", "EACCES"}, {.Spread = 12}});
  return plan;
}

std::vector<long> TakenOccurrences(const Occurrences& which, long count) {
  std::set<long> taken;
  if (which.Spread > 0) {
    for (long i = 0; i < which.Spread && count > 0; ++i)
      taken.insert(which.Spread == 1 ? 1 : 1 + i * (count - 1) / (which.Spread - 1));
  } else {
    for (long n = 1; n <= count; n += which.Every) taken.insert(n);
    for (long n = count; n > count - which.Last && n >= 1; --n) taken.insert(n);
  }
  return {taken.begin(), taken.end()};
}

std::vector<FaultCase> ExpandPlan(const std::vector<PlanRow>& plan,
                                  const std::vector<SweepReference>& references) {
  std::vector<FaultCase> cases;
  std::set<std::tuple<size_t, int, long, std::string>> seen;
  for (size_t reference = 0; reference < references.size(); ++reference) {
    for (const PlanRow& row : plan) {
      const long count = references[reference].Counts.Of(row.Call);
      for (long at : TakenOccurrences(row.Which, count)) {
        for (const std::string& action : row.Actions) {
          if (!seen.insert({reference, static_cast<int>(row.Call), at, action}).second) continue;
          cases.push_back({reference, {row.Call, at, action}});
        }
      }
    }
  }
  return cases;
}

}  // namespace faults
