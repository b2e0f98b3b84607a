#include "reporter/area_loop.h"

#include "console/console.h"
#include "platform/replacements.h"
#include "reporter/area_report.h"
#include "reporter/message_base.h"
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

void ProcessArea(RunState& state, int areaNumber) {
  state.CurrentArea = areaNumber;
  ClearPosterTable(state);
  FormFileBaseName(state);
  LoadTallyFile(state);
  ScanMessageBase(state);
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

void ProcessAreas(RunState& state) {
  for (AreaEntry& area : state.Areas) area.PeriodStart = state.ReportPeriodStart;
  ReadAreaList(state);
  LoadScanPointer(state);
  for (int areaNumber = 1; areaNumber <= kAreaCount; ++areaNumber) {
    if (state.Areas[static_cast<size_t>(areaNumber - 1)].Name.empty()) continue;
    ProcessArea(state, areaNumber);
  }
  CloseMessageBase(state);
  // A run that read no header keeps the pointer it loaded.
  SaveScanPointer(state, state.HeaderBufferFilled
                             ? static_cast<uint16_t>(state.HeaderBuffer.MessageNumber)
                             : state.ScanPointer);
  con::GotoXY(1, 20);
  con::WriteLn("Writing Summary Report.");
  WriteSummaryReport(state);
  if (state.NewPeriod) StartNewPeriod(state);
  dos::CommitReplacements();
}

}  // namespace reporter
