// SUMMARY.RPT: every area with messages in the period, its message and author counts,
// and the run's total over all areas.
#include <string>

#include "console/text_layout.h"
#include "platform/text_file.h"
#include "reporter/report_layout.h"
#include "reporter/summary_report.h"
#include "shared/calendar.h"
#include "shared/configured_folders.h"

namespace reporter {
namespace {

constexpr int kSummaryWidth = 80;

void WriteHeadings(dos::TextWriter& out, const RunState& state) {
  const shared::ConfigRecord& config = state.Config;
  const std::string receivedBy =
      "Received by: " + config.BoardName.Text() + " " + config.NetAddress.Text();
  const std::string period = "From: " + shared::DateText(state.ReportPeriodStart) + " to " +
                             shared::DateText(shared::TodayDayNumber());
  out.WriteLine(con::CharLine('*', kSummaryWidth));
  out.WriteLine(FramedLine("Quillmar's Little Hudson Messagebase Statistics Summary",
                           kSummaryWidth));
  out.WriteLine(FramedLine(receivedBy, kSummaryWidth));
  out.WriteLine(FramedLine(period, kSummaryWidth));
  out.WriteLine(con::CharLine('~', kSummaryWidth));
  out.WriteLine();
}

std::string AreaLine(const AreaEntry& area) {
  return con::LeftJustify(area.Name, 15) + "  ------  " + NumberText(area.MessageCount, 8) +
         " Messages by " + NumberText(area.PosterCount, 5) + " authors.";
}

}  // namespace

void WriteSummaryReport(RunState& state) {
  dos::TextWriter out = dos::TextWriter::Create(
      shared::FileInDirectory(state.Config.SummaryPath.Text(), "\\SUMMARY.RPT"));
  WriteHeadings(out, state);
  // Table order, not sorted by traffic; entries without messages (and so every entry
  // without a name) get no line.
  for (const AreaEntry& area : state.Areas) {
    if (area.MessageCount != 0) out.WriteLine(AreaLine(area));
  }
  out.WriteLine(std::string(26, ' ') + std::string(14, '-'));
  out.WriteLine(std::string(28, ' ') + NumberText(state.RunMessageTotal, 5) + " Total.");
  out.WriteLine(con::CharLine('*', kSummaryWidth));
  out.CloseDeferred();
}

}  // namespace reporter
