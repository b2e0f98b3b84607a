// The text of SUMMARY.RPT: KORVANEX writes it as the file, korvastat posts the same lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/area_entry.h"
#include "shared/config_record.h"

namespace shared {

// The report's lines without their line ends: the period from `periodStart` to `today`,
// a line per area with messages, in the order given, and the total.
std::vector<std::string> SummaryReportLines(const ConfigRecord& config, int32_t periodStart,
                                            std::span<const AreaEntry> areas, uint16_t messageTotal,
                                            int32_t today);

}  // namespace shared
