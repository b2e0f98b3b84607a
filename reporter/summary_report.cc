// SUMMARY.RPT: every area with messages in the period, its message and author counts,
// and the run's total over all areas.
#include <span>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "reporter/report_layout.h"
#include "reporter/summary_report.h"
#include "shared/calendar.h"
#include "shared/configured_folders.h"
#include "shared/text_layout.h"

namespace reporter {
namespace {

constexpr int kSummaryWidth = 80;

void AddHeadings(std::vector<std::string>& lines, const shared::ConfigRecord& config,
                 int32_t periodStart, int32_t today) {
  const std::string receivedBy =
      "Received by: " + config.BoardName.Text() + " " + config.NetAddress.Text();
  const std::string period =
      "From: " + shared::DateText(periodStart) + " to " + shared::DateText(today);
  lines.push_back(shared::CharLine('*', kSummaryWidth));
  lines.push_back(FramedLine("Quillmar's Little Hudson Messagebase Statistics Summary",
                             kSummaryWidth));
  lines.push_back(FramedLine(receivedBy, kSummaryWidth));
  lines.push_back(FramedLine(period, kSummaryWidth));
  lines.push_back(shared::CharLine('~', kSummaryWidth));
  lines.emplace_back();
}

std::string AreaLine(const AreaEntry& area) {
  return shared::LeftJustify(area.Name, 15) + "  ------  " + NumberText(area.MessageCount, 8) +
         " Messages by " + NumberText(area.PosterCount, 5) + " authors.";
}

}  // namespace

void WriteSummaryReport(RunState& state) {
  dos::TextWriter out = dos::TextWriter::Create(
      shared::FileInDirectory(state.Config.SummaryPath.Text(), "\\SUMMARY.RPT"));
  for (const std::string& line :
       SummaryReportLines(state.Config, state.ReportPeriodStart, state.Areas,
                          state.RunMessageTotal, shared::TodayDayNumber()))
    out.WriteLine(line);
  out.CloseDeferred();
}

std::vector<std::string> SummaryReportLines(const shared::ConfigRecord& config,
                                            int32_t periodStart,
                                            std::span<const AreaEntry> areas,
                                            uint16_t messageTotal, int32_t today) {
  std::vector<std::string> lines;
  AddHeadings(lines, config, periodStart, today);
  // Table order, not sorted by traffic; entries without messages (and so every entry
  // without a name) get no line.
  for (const AreaEntry& area : areas) {
    if (area.MessageCount != 0) lines.push_back(AreaLine(area));
  }
  lines.push_back(std::string(26, ' ') + std::string(14, '-'));
  lines.push_back(std::string(28, ' ') + NumberText(messageTotal, 5) + " Total.");
  lines.push_back(shared::CharLine('*', kSummaryWidth));
  return lines;
}

}  // namespace reporter
