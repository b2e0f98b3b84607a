// The page of one area: its chart of top posters and the table of all its posters.
#include <algorithm>

#include "exporter/export/export_fields.h"
#include "exporter/page/html_charts.h"
#include "exporter/page/html_frame.h"
#include "exporter/page/html_page.h"
#include "exporter/page/html_text.h"

namespace exporter {
namespace {

// The columns a phone must show first come first: rank, name and messages.
constexpr std::string_view kTableHead =
    "<thead><tr><th class=\"n\" scope=\"col\">#</th><th scope=\"col\">Name</th>"
    "<th class=\"n\" scope=\"col\">Messages</th><th scope=\"col\">Address</th>"
    "<th class=\"n\" scope=\"col\">Text blocks</th>"
    "<th class=\"n\" scope=\"col\">Blocks per message</th>"
    "<th class=\"n\" scope=\"col\">Average size</th></tr></thead>\n";

std::string PosterRow(const shared::PosterRecord& poster, size_t rank) {
  return "<tr><td class=\"n\">" + GroupedNumber(rank) + "</td><td class=\"nm\">" +
         HtmlText(poster.Name.Text()) + "</td><td class=\"n\">" + GroupedNumber(poster.Posts) +
         "</td><td class=\"ad\">" + HtmlText(poster.Address.Text()) + "</td><td class=\"n\">" +
         GroupedNumber(poster.TextBlocks) + "</td><td class=\"n\">" + BlocksPerMessageText(poster) +
         "</td><td class=\"n\">" + GroupedNumber(AverageSize(poster)) + "</td></tr>\n";
}

// The table scrolls in its own box, whose heading row stays in view; the box takes the
// keyboard's focus so that it can be scrolled without a pointer.
std::string PosterTable(const AreaTallies& area, const std::string& title) {
  std::string html = "<div class=\"table-wrap\" tabindex=\"0\" role=\"region\" aria-label=\"" +
                     std::string("All posters of ") + title + "\">\n<table class=\"sortable\">\n";
  html += std::string(kTableHead) + "<tbody>\n";
  for (size_t k = 0; k < area.Posters.size(); ++k) html += PosterRow(area.Posters[k], k + 1);
  return html + "</tbody></table></div>\n";
}

std::string Description(const BoardTallies& board, const AreaTallies& area) {
  return "Message statistics of the area " + Utf8FromCp437(area.Title) + " on " +
         Utf8FromCp437(board.Config.BoardName.Text()) + ": " +
         Count(area.MessageTotal, "message", "messages") + " by " +
         Count(area.Posters.size(), "author", "authors") + " in the report period from " +
         IsoDate(board.Config.ReportStart).value_or("no date") + " to " +
         IsoDate(board.Today).value_or("no date") + ".";
}

std::string Heading(const BoardTallies& board, const AreaTallies& area, const SiteLinks& links) {
  return "<header>\n<p class=\"board\"><a href=\"" + EscapeHtml(links.Index) + "\">" +
         HtmlText(board.Config.BoardName.Text()) + "</a> \xC2\xB7 " + EscapeHtml(BoardLine(board)) +
         "</p>\n<h1>" + HtmlText(area.Title) + "</h1>\n" + PeriodHtml(board) + "</header>\n";
}

}  // namespace

std::string AreaPage(const BoardTallies& board, size_t index, const SiteLinks& links) {
  const AreaTallies& area = board.Areas[index];
  const std::string title = HtmlText(area.Title);
  std::string html =
      PageHead(Utf8FromCp437(area.Title) + " \xE2\x80\x93 " +
                   Utf8FromCp437(board.Config.BoardName.Text()) + " message statistics",
               Description(board, area));
  html += Heading(board, area, links) + "<main>\n<section class=\"area\">\n";
  html += "<p class=\"facts\">Area " + HtmlText(area.Name) + " \xC2\xB7 board " +
          std::to_string(area.BoardNumber) + " \xC2\xB7 " +
          Count(area.MessageTotal, "message", "messages") + " by " +
          Count(area.Posters.size(), "author", "authors") + " \xC2\xB7 " + AreaStartHtml(area) +
          "</p>\n";
  if (area.Posters.empty()) {
    html += "<p>No messages in this period.</p>\n";
  } else {
    std::vector<ChartBar> top;
    for (size_t k = 0; k < std::min(kTopPosters, area.Posters.size()); ++k)
      top.push_back({area.Posters[k].Name.Text(), area.Posters[k].Posts, {}});
    html += "<h2>Top posters</h2>\n" + BarChart("Top posters of " + Utf8FromCp437(area.Title), top);
    html += "<h2>All posters</h2>\n" + PosterTable(area, title);
  }
  html += "<p class=\"more\"><a href=\"" + EscapeHtml(links.Index) + "\">All areas of " +
          HtmlText(board.Config.BoardName.Text()) + "</a></p>\n";
  return html + "</section>\n</main>\n" + PageFoot(board);
}

}  // namespace exporter
