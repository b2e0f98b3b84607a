#include "reporter/area_loop.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "console/console.h"
#include "platform/files/replacements.h"
#include "program_frame/warnings.h"
#include "reporter/area_report.h"
#include "reporter/message_scan.h"
#include "reporter/read_area_list.h"
#include "reporter/scan_pointer.h"
#include "reporter/summary_report.h"
#include "reporter/tables.h"
#include "reporter/tally_files.h"
#include "shared/calendar.h"
#include "shared/config_file.h"
#include "shared/config_record.h"

namespace reporter {

namespace {

// The switches of the run as the history keeps them: "/r /n /l", those given.
std::string SwitchesText(const RunState& state) {
  std::string text;
  for (const auto& [given, name] :
       {std::pair{state.WriteReports, "/r"}, std::pair{state.NewPeriod, "/n"},
        std::pair{state.LocalPostersOnly, "/l"}}) {
    if (!given) continue;
    if (!text.empty()) text += ' ';
    text += name;
  }
  return text;
}

bool IsNamed(const RunState& state, int areaNumber) {
  return !state.Areas[static_cast<size_t>(areaNumber - 1)].Name.empty();
}

}  // namespace

void ProcessArea(RunState& state, std::optional<MessageBase>& base, int areaNumber) {
  state.CurrentArea = areaNumber;
  ClearUsedPosters(state);
  FormFileBaseName(state);
  LoadTallyFile(state);
  const AreaEntry& loaded = CurrentAreaEntry(state);
  state.History->EnterArea(loaded.Name, loaded.BoardNumber, loaded.PeriodStart,
                           std::span(state.Posters).first(loaded.PosterCount));
  ShowScanRows(state);
  // Opened once, where the first area's scan begins, and kept for the later areas.
  if (!base)
    base.emplace(OpenMessageBase(state.Config.MessageBasePath.Text(), CreditableHeadersOf(state)));
  const uint16_t countBefore = CurrentAreaEntry(state).MessageCount;
  ScanMessageBase(state, *base);
  bool laterArea = false;
  for (int later = areaNumber + 1; later <= kAreaCount && !laterArea; ++later)
    laterArea = IsNamed(state, later);
  if (!laterArea) LetGoOfHeaders(*base);
  state.Outcome.NewMessages +=
      static_cast<uint16_t>(CurrentAreaEntry(state).MessageCount - countBefore);
  ++state.Outcome.AreasScanned;
  const std::span<const PosterRecord> posters =
      std::span(state.Posters).first(CurrentAreaEntry(state).PosterCount);
  state.History->LeaveArea(posters);
  if (state.WriteReports && CurrentAreaEntry(state).MessageCount != 0) {
    WriteAreaReport(state);
    ++state.Outcome.AreaReports;
  }
  if (state.NewPeriod) {
    state.History->ClosePeriod(posters, shared::TodayDayNumber());
    EmptyTallyFile(state);
  } else {
    SaveTallyFile(state);
  }
  NotePostersUsed(state, CurrentAreaEntry(state).PosterCount);
}

void WarnOfRenumberedBase(uint16_t pointer, uint16_t newest) {
  frame::Warn("the message base looks renumbered (packed): the scan pointer " +
              std::to_string(pointer) + " is above its newest message " + std::to_string(newest) +
              ", so messages written since the last run may not have been counted -- run "
              "korvanex before packing the base, and pinmark right after it");
}

void StartNewPeriod(RunState& state) {
  state.Config.ReportStart = shared::TodayDayNumber();
  shared::WriteConfigFile(state.Config, /*deferred=*/true);
}

uint16_t ScanAreas(RunState& state) {
  std::optional<MessageBase> base;
  for (int areaNumber = 1; areaNumber <= kAreaCount; ++areaNumber) {
    if (IsNamed(state, areaNumber)) ProcessArea(state, base, areaNumber);
  }
  // A run whose area list names no area never opens the base and keeps its pointer.
  if (!base) return state.ScanPointer;
  CloseMessageBase(*base);
  return LastMessageNumber(*base, state.ScanPointer);
}

void ProcessAreas(RunState& state) {
  for (AreaEntry& area : state.Areas) area.PeriodStart = state.ReportPeriodStart;
  ReadAreaList(state);
  LoadScanPointer(state);
  state.Outcome.PointerFrom = state.ScanPointer;
  state.History->Begin({SwitchesText(state), state.ScanPointer, state.NewPeriod});
  const uint16_t newest = ScanAreas(state);
  if (newest < state.Outcome.PointerFrom) WarnOfRenumberedBase(state.Outcome.PointerFrom, newest);
  SaveScanPointer(state, newest);
  state.Outcome.PointerTo = state.ScanPointer;
  con::GotoXY(1, 20);
  con::WriteLn("Writing Summary Report.");
  WriteSummaryReport(state);
  if (state.NewPeriod) StartNewPeriod(state);
  state.History->Finish(state.ScanPointer, state.Outcome.NewMessages);
  dos::CommitReplacements();
}

}  // namespace reporter
