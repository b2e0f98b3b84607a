// SUMMARY.RPT: every area with messages in the period, its message and author counts,
// and the run's total over all areas.
#include "shared/summary_report_text.h"

#include "shared/calendar.h"
#include "shared/report_layout.h"
#include "shared/text_layout.h"

namespace shared {
namespace {

constexpr int kSummaryWidth = 80;

void AddHeadings(std::vector<std::string>& lines, const ConfigRecord& config, int32_t periodStart,
                 int32_t today) {
  const std::string receivedBy =
      "Received by: " + config.BoardName.Text() + " " + config.NetAddress.Text();
  const std::string period = "From: " + DateText(periodStart) + " to " + DateText(today);
  lines.push_back(CharLine('*', kSummaryWidth));
  lines.push_back(
      FramedLine("Quillmar's Little Hudson Messagebase Statistics Summary", kSummaryWidth));
  lines.push_back(FramedLine(receivedBy, kSummaryWidth));
  lines.push_back(FramedLine(period, kSummaryWidth));
  lines.push_back(CharLine('~', kSummaryWidth));
  lines.emplace_back();
}

std::string AreaLine(const AreaEntry& area) {
  return LeftJustify(area.Name, 15) + "  ------  " + NumberText(area.MessageCount, 8) +
         " Messages by " + NumberText(area.PosterCount, 5) + " authors.";
}

}  // namespace

std::vector<std::string> SummaryReportLines(const ConfigRecord& config, int32_t periodStart,
                                            std::span<const AreaEntry> areas, uint16_t messageTotal,
                                            int32_t today) {
  std::vector<std::string> lines;
  AddHeadings(lines, config, periodStart, today);
  // Table order, not sorted by traffic; entries without messages (and so every entry
  // without a name) get no line.
  for (const AreaEntry& area : areas) {
    if (area.MessageCount != 0) lines.push_back(AreaLine(area));
  }
  lines.push_back(std::string(26, ' ') + std::string(14, '-'));
  lines.push_back(std::string(28, ' ') + NumberText(messageTotal, 5) + " Total.");
  lines.push_back(CharLine('*', kSummaryWidth));
  return lines;
}

}  // namespace shared
