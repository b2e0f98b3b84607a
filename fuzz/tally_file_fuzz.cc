// Any bytes as an area's tally file, loaded as KORVANEX loads it, then saved and loaded
// again. The stop with 100 comes exactly for the lengths that are no whole file.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "reporter/tables.h"
#include "reporter/tally_files.h"
#include "shared/calendar.h"
#include "shared/coding.h"
#include "shared/tally_file.h"

namespace {

using reporter::RunState;
using shared::kPeriodStartSize;
using shared::kPosterCapacity;
using shared::kPosterRecordSize;

// Input: a flag byte (bit 0: no file at all; bit 1: the name in lower case; bit 2: the
// records repeated), a repeat count, then the file: period start and records.
struct TallyInput {
  bool Absent = false;
  std::string FileName;
  std::vector<uint8_t> File;
};

TallyInput TakeTallyInput(fuzz::InputReader& input) {
  TallyInput tally;
  const uint8_t flags = input.Byte();
  const size_t repeats = (flags & 4) != 0 ? size_t{input.Byte()} + 1 : 1;
  std::span<const uint8_t> bytes = input.Rest();
  tally.Absent = (flags & 1) != 0;
  tally.FileName = (flags & 2) != 0 ? "fuzzarea.dat" : "FUZZAREA.DAT";
  std::span<const uint8_t> start = bytes.first(std::min(bytes.size(), kPeriodStartSize));
  tally.File.assign(start.begin(), start.end());
  std::span<const uint8_t> records = bytes.subspan(start.size());
  for (size_t k = 0; k < repeats; ++k) {
    tally.File.insert(tally.File.end(), records.begin(), records.end());
  }
  return tally;
}

void StartArea(RunState& state) {
  state.CurrentArea = 1;
  reporter::AreaEntry& area = state.Areas[0];
  area = reporter::AreaEntry{};
  area.Name = "FuzzArea";
  state.FileBaseName = "FuzzArea";
  state.RunMessageTotal = 0;
  reporter::ClearPosterTable(state);
}

bool IsWholeFile(size_t size) {
  if (size == 0 || size == kPeriodStartSize) return true;
  return size > kPeriodStartSize && (size - kPeriodStartSize) % kPosterRecordSize == 0;
}

void CheckLoaded(const RunState& state, const std::vector<uint8_t>& file) {
  const reporter::AreaEntry& area = state.Areas[0];
  const size_t records =
      file.size() < kPeriodStartSize ? 0 : (file.size() - kPeriodStartSize) / kPosterRecordSize;
  fuzz::Check(area.PosterCount == std::min<size_t>(records, kPosterCapacity),
              "one poster per whole record, at most 1024");
  uint16_t posts = 0;
  for (size_t k = 0; k < area.PosterCount; ++k) {
    const reporter::PosterRecord& record = state.Posters[k];
    fuzz::Check(record.Name.Length <= 35 && record.Address.Length <= 25,
                "length bytes are taken at most as their fields");
    posts = static_cast<uint16_t>(posts + record.Posts);
  }
  fuzz::Check(area.MessageCount == posts && state.RunMessageTotal == posts,
              "the message counts are the sum of the posts");
  if (file.size() >= kPeriodStartSize) {
    fuzz::Check(area.PeriodStart == shared::ReadSigned32(file, 0),
                "the period start comes from the file");
  }
}

// Saved and loaded again, the area has the same period start and the same records.
void CheckSavedAgain(RunState& state) {
  const reporter::AreaEntry before = state.Areas[0];
  const std::vector<reporter::PosterRecord> records(state.Posters.begin(),
                                                    state.Posters.begin() + before.PosterCount);
  reporter::SaveTallyFile(state);
  StartArea(state);
  reporter::LoadTallyFile(state);
  const reporter::AreaEntry& after = state.Areas[0];
  fuzz::Check(after.PeriodStart == before.PeriodStart && after.PosterCount == before.PosterCount &&
                  after.MessageCount == before.MessageCount,
              "a saved tally file loads as it was saved");
  for (size_t k = 0; k < records.size(); ++k) {
    const reporter::PosterRecord& record = state.Posters[k];
    fuzz::Check(record.Name.Text() == records[k].Name.Text() &&
                    record.Address.Text() == records[k].Address.Text() &&
                    record.Posts == records[k].Posts && record.TextBlocks == records[k].TextBlocks,
                "a saved poster record loads as it was saved");
  }
}

RunState& State() {
  static RunState state = [] {
    RunState fresh;
    reporter::InitialiseTables(fresh);
    fresh.Config.DataPath.Assign(".");
    return fresh;
  }();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputScope scope;
  fuzz::InputReader input(data, size);
  const TallyInput tally = TakeTallyInput(input);
  if (!tally.Absent) fuzz::WriteScratchFile(tally.FileName, tally.File);
  RunState& state = State();
  StartArea(state);

  std::optional<int> stop = fuzz::StopOf([&] { reporter::LoadTallyFile(state); });
  if (tally.Absent) {
    fuzz::Check(!stop, "a missing tally file is created");
    fuzz::Check(
        state.Areas[0].PeriodStart == shared::TodayDayNumber() && state.Areas[0].PosterCount == 0,
        "a new area starts today without posters");
    return 0;
  }
  fuzz::Check(stop.has_value() != IsWholeFile(tally.File.size()),
              "exactly the lengths that are no whole tally file stop");
  if (stop) {
    fuzz::Check(*stop == 100, "an incomplete tally file is a read beyond its end");
    return 0;
  }
  if (tally.File.empty()) {
    fuzz::Check(state.Areas[0].PeriodStart == shared::TodayDayNumber(),
                "an empty tally file starts the period today");
  }
  CheckLoaded(state, tally.File);
  fuzz::Check(!fuzz::StopOf([&] { CheckSavedAgain(state); }), "saving and loading do not stop");
  return 0;
}
