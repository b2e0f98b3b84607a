// AREAS.RPT or AREAS.BBS of any bytes, read into the area table as KORVANEX reads it.
#include "fuzz/fuzz_support.h"
#include "reporter/read_area_list.h"

namespace {

using reporter::RunState;

constexpr int32_t kPeriodStart = 740394;

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void CheckAreaTable(const RunState& state) {
  bool ended = false;
  for (const reporter::AreaEntry& area : state.Areas) {
    if (area.Name.empty()) {
      ended = true;
      fuzz::Check(area.BoardNumber == 0 && area.PeriodStart == 0,
                  "the entries after the list are left as they were");
      continue;
    }
    fuzz::Check(!ended, "the areas fill the table from its first entry without gaps");
    fuzz::Check(area.Name.size() <= 15, "an area name holds at most 15 characters");
    for (char c : area.Name)
      fuzz::Check(IsLetterOrDigit(c), "an area name holds letters and digits only");
    fuzz::Check(area.BoardNumber <= 255, "a board number is the low 8 bits of the number word");
    fuzz::Check(area.PeriodStart == kPeriodStart && area.MessageCount == 0 && area.PosterCount == 0,
                "an area starts with the report period and no counts");
  }
}

}  // namespace

// Input: a flag byte (bit 0: the file is AREAS.BBS; otherwise AREAS.RPT), then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputScope scope;
  fuzz::InputReader input(data, size);
  const bool handKept = (input.Byte() & 1) != 0;
  fuzz::WriteScratchFile(handKept ? "AREAS.BBS" : "AREAS.RPT", input.Rest());

  RunState state;
  state.Config.AreaListPath.Assign(".");
  state.ReportPeriodStart = kPeriodStart;
  std::optional<int> stop = fuzz::StopOf([&] { reporter::ReadAreaList(state); });
  if (stop) {
    fuzz::Check(*stop == 106, "the only stop of a readable list is a number word that is none");
    return 0;
  }
  CheckAreaTable(state);
  return 0;
}
