#include "reporter/area_loop.h"

#include "console/console.h"
#include "platform/replacements.h"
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

bool IsNamed(const RunState& state, int areaNumber) {
  return !state.Areas[static_cast<size_t>(areaNumber - 1)].Name.empty();
}

bool AnyNamedArea(const RunState& state) {
  for (int areaNumber = 1; areaNumber <= kAreaCount; ++areaNumber) {
    if (IsNamed(state, areaNumber)) return true;
  }
  return false;
}

}  // namespace

void ProcessArea(RunState& state, MessageBase& base, int areaNumber) {
  state.CurrentArea = areaNumber;
  ClearPosterTable(state);
  FormFileBaseName(state);
  LoadTallyFile(state);
  ScanMessageBase(state, base);
  if (state.WriteReports && CurrentAreaEntry(state).MessageCount != 0) WriteAreaReport(state);
  if (state.NewPeriod) {
    EmptyTallyFile(state);
  } else {
    SaveTallyFile(state);
  }
}

void StartNewPeriod(RunState& state) {
  state.Config.ReportStart = shared::TodayDayNumber();
  shared::WriteConfigFile(state.Config, /*deferred=*/true);
}

uint16_t ScanAreas(RunState& state) {
  if (!AnyNamedArea(state)) return state.ScanPointer;
  MessageBase base = OpenMessageBase(state.Config.MessageBasePath.Text());
  for (int areaNumber = 1; areaNumber <= kAreaCount; ++areaNumber) {
    if (IsNamed(state, areaNumber)) ProcessArea(state, base, areaNumber);
  }
  CloseMessageBase(base);
  return LastMessageNumber(base, state.ScanPointer);
}

void ProcessAreas(RunState& state) {
  for (AreaEntry& area : state.Areas) area.PeriodStart = state.ReportPeriodStart;
  ReadAreaList(state);
  LoadScanPointer(state);
  SaveScanPointer(state, ScanAreas(state));
  con::GotoXY(1, 20);
  con::WriteLn("Writing Summary Report.");
  WriteSummaryReport(state);
  if (state.NewPeriod) StartNewPeriod(state);
  dos::CommitReplacements();
}

}  // namespace reporter
