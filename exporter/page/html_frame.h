// What every page of the site shares: the head with its policy, style and description,
// the dates and counts in the page's words, the period's explanation and the footer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exporter/export/export_state.h"
#include "exporter/page/html_page.h"

namespace exporter {

// From <!DOCTYPE html> to the opening <body>; `title` and `description` are UTF-8.
std::string PageHead(std::string_view title, std::string_view description);
// The footer with the time of generation, the page's script (none when empty) and the end
// of the page.
std::string PageFoot(const BoardTallies& board, std::string_view script);

// "<time datetime="2026-12-01">2026-12-01</time>", or "no date".
std::string DateHtml(int32_t dayNumber);
// "1,234 messages", "1 message".
std::string Count(uint64_t count, std::string_view one, std::string_view many);
// The board's name, net address, city and operator, converted to UTF-8 (not escaped).
std::string BoardLine(const BoardTallies& board);
// The period and what an area's own start means, as one paragraph of the index's header
// (id "period").
std::string PeriodHtml(const BoardTallies& board);
// The period's dates alone, for the header of any other page, with a link to the index's
// explanation (`indexLink` made safe for a URL).
std::string PeriodLine(const BoardTallies& board, std::string_view indexLink);
// "<header><div>...</div></header>" around `inner`, which lines up with the page's column.
std::string HeaderHtml(std::string_view inner);
// "The board's figures as JSON and CSV." with the links there are; empty without either.
std::string DownloadsHtml(const SiteLinks& links);
// "counted since 2026-12-05" or "not counted yet in this period", for an area's facts.
std::string AreaStartHtml(const AreaTallies& area);

}  // namespace exporter
