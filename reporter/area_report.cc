// The area poster report of the current area, written to its report file.
#include "reporter/area_report.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"
#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "shared/area_report_text.h"
#include "shared/calendar.h"
#include "shared/configured_folders.h"
#include "shared/poster_order.h"

namespace reporter {
namespace {

constexpr int kProgressRow = 17;

}  // namespace

void WriteAreaReport(RunState& state) {
  AreaEntry& area = CurrentAreaEntry(state);
  std::string fileName = shared::FileInDirectory(state.Config.AreaReportPath.Text(),
                                                 "\\" + state.FileBaseName + ".rpt");
  con::GotoXY(1, kProgressRow);
  con::ClrEol();
  con::Write("Writing report for " + area.Name);

  // Never beyond the records that exist, whatever the entry's count says.
  const size_t posterCount =
      std::min<size_t>(area.PosterCount, std::min<size_t>(state.Posters.size(), kPosterCapacity));
  const std::span<PosterRecord> posters = std::span(state.Posters).first(posterCount);
  shared::SortPosters(posters);
  const std::span<const uint8_t> report = shared::BuildAreaReport(
      state.ReportBytes, state.Config, area, shared::TodayDayNumber(), posters);
  dos::File file = dos::Create(fileName);
  dos::Write(file, report);
  dos::CloseDeferred(file);
}

}  // namespace reporter
