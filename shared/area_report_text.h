// The text of the per-area poster report: KORVANEX writes it as the area's report file,
// korvastat posts the same lines into the area's echo.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/area_entry.h"
#include "shared/config_record.h"
#include "shared/poster_record.h"

namespace shared {

// The report with its CR LF line ends, built in `buffer`, which grows to the largest
// report and is kept by the caller for the next one; returns the report's bytes. The
// headings carry the period from the area's start to `today`; then, when there are
// posters, a line per record from the last of `posters` to the first (a sorted table
// lists from its end) and the area's total. A record of 0 posts is raised to 1 post on
// the way (the record keeps it).
std::span<const uint8_t> BuildAreaReport(std::vector<char>& buffer, const ConfigRecord& config,
                                         const AreaEntry& area, int32_t today,
                                         std::span<PosterRecord> posters);

// The same report's lines, without their line ends, for posters given most active first.
// A record of 0 posts is shown as 1 post.
std::vector<std::string> AreaReportLines(const ConfigRecord& config, const AreaEntry& area,
                                         std::span<const PosterRecord> posters, int32_t today);

}  // namespace shared
