// The crash states of a recorded run: each family at each crash point, duplicates dropped.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/commit/intent_record.h"
#include "tests/faults/power_loss_cases.h"
#include "tests/support/file_reads.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMixSeeds = 2;

size_t KeyOf(const StateChanges& changes) {
  std::string key;
  for (const auto& [name, bytes] : changes) {
    key += name;
    key += bytes ? '+' + std::to_string(std::hash<std::string>{}(*bytes)) : std::string("-");
    key += '\n';
  }
  return std::hash<std::string>{}(key);
}

// The intent record a state holds whole, if any.
std::optional<dos::IntentRecord> RecordIn(const StateChanges& changes) {
  auto found = changes.find(dos::kIntentRecordName);
  if (found == changes.end() || !found->second) return std::nullopt;
  const std::string& bytes = *found->second;
  return dos::DecodeIntentRecord(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string WithoutDotSlash(const std::string& path) {
  return path.starts_with("./") ? path.substr(2) : path;
}

bool HoldsTemporaries(const StateChanges& changes) {
  for (const auto& [name, bytes] : changes)
    if (bytes && fs::path(name).filename().string().starts_with(".kvx~")) return true;
  return false;
}

struct Planner {
  const PowerLossReference& Reference;
  size_t Index;
  std::vector<CrashCase> Cases;
  std::vector<size_t>& Points;
  std::vector<size_t>& States;
  std::unordered_set<size_t> Seen[kCaseFamilyCount];

  bool Renamed = false;  // since the record became whole

  void Add(CaseFamily family, size_t point, StateChanges changes, bool pidReused = false) {
    const size_t f = static_cast<size_t>(family);
    ++States[f];
    if (!Seen[f].insert(KeyOf(changes)).second) return;
    Cases.push_back({Index, family, point, std::move(changes), pidReused, Renamed});
  }

  // One state per temporary that the whole record names and the state holds, with that
  // temporary gone.
  void AddMissingTemporaries(size_t point, const StateChanges& everything) {
    const std::optional<dos::IntentRecord> record = RecordIn(everything);
    if (!record) return;
    ++Points[static_cast<size_t>(CaseFamily::MissingTemporary)];
    for (const dos::IntentEntry& entry : record->Entries) {
      StateChanges changes = everything;
      if (changes.erase(WithoutDotSlash(entry.TempPath)) == 0) continue;
      Add(CaseFamily::MissingTemporary, point, std::move(changes));
    }
  }

  void AddPidReuse(size_t point, const StateChanges& state) {
    ++Points[static_cast<size_t>(CaseFamily::PidReuse)];
    Add(CaseFamily::PidReuse, point, state, /*pidReused=*/true);
  }
};

}  // namespace

std::vector<CrashCase> PlanCrashCases(const PowerLossReference& reference, size_t index,
                                      size_t stride, std::vector<size_t>& points,
                                      std::vector<size_t>& states) {
  points.assign(kCaseFamilyCount, 0);
  states.assign(kCaseFamilyCount, 0);
  Planner planner{reference, index, {}, points, states, {}};
  BoardModel model(suite_test::BytesOfFolder(reference.Old), BoardFolders(reference.Old));
  bool committing = false;  // from the first flush on, every point is kept
  size_t point = 0, changed = 0, renamesAfterRecord = 0, halfOfTheRenames = 0;
  bool recordSeen = false;
  StateChanges lastBeforeRecord;
  size_t lastBeforeRecordPoint = 0;
  for (const FileOperation& operation : reference.Operations) {
    ++point;
    committing = committing || operation.What == FileOperation::Flush;
    if (!model.Apply(operation)) continue;
    const StateChanges everything = model.CrashState(CrashFamily::Everything);
    const std::optional<dos::IntentRecord> record = RecordIn(everything);
    if (record && recordSeen && operation.What == FileOperation::Rename) ++renamesAfterRecord;
    planner.Renamed = renamesAfterRecord > 0;
    // A named temporary missing, and the crashed run's pid: once the record is whole
    // (before the renames) and half-way through the renames; the pid also with every
    // temporary there and no record yet.
    if (record && !recordSeen) {
      recordSeen = true;
      halfOfTheRenames = std::max<size_t>(record->Entries.size() / 2, 1);
      planner.AddMissingTemporaries(point, everything);
      planner.AddPidReuse(point, everything);
      if (!lastBeforeRecord.empty()) planner.AddPidReuse(lastBeforeRecordPoint, lastBeforeRecord);
    } else if (record && operation.What == FileOperation::Rename &&
               renamesAfterRecord == halfOfTheRenames) {
      planner.AddMissingTemporaries(point, everything);
      planner.AddPidReuse(point, everything);
    }
    if (!recordSeen && HoldsTemporaries(everything)) {
      lastBeforeRecord = everything;
      lastBeforeRecordPoint = point;
    }
    // A spread keeps every stride-th point before the commit and every other one of it.
    ++changed;
    if (stride > 1 && changed % (committing ? 2 : stride) != 0) continue;
    for (CaseFamily family :
         {CaseFamily::Flushed, CaseFamily::Everything, CaseFamily::RenamesKept, CaseFamily::Mixed})
      ++points[static_cast<size_t>(family)];
    planner.Add(CaseFamily::Flushed, point, model.CrashState(CrashFamily::Flushed));
    planner.Add(CaseFamily::Everything, point, everything);
    planner.Add(CaseFamily::RenamesKept, point, model.CrashState(CrashFamily::RenamesKept));
    for (uint32_t seed = 1; seed <= kMixSeeds; ++seed)
      planner.Add(CaseFamily::Mixed, point, model.CrashState(CrashFamily::Mixed, seed));
  }
  return std::move(planner.Cases);
}

}  // namespace faults
