// SUMMARY.RPT, written from the area table at the end of a run.
#include "reporter/summary_report.h"

#include <string>

#include "platform/files/text_file.h"
#include "shared/calendar.h"
#include "shared/configured_folders.h"
#include "shared/summary_report_text.h"

namespace reporter {

void WriteSummaryReport(RunState& state) {
  dos::TextWriter out = dos::TextWriter::Create(
      shared::FileInDirectory(state.Config.SummaryPath.Text(), "\\SUMMARY.RPT"));
  for (const std::string& line :
       shared::SummaryReportLines(state.Config, state.ReportPeriodStart, state.Areas,
                                  state.RunMessageTotal, shared::TodayDayNumber()))
    out.WriteLine(line);
  out.CloseDeferred();
}

}  // namespace reporter
