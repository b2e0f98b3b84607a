#include "exporter/page/html_page.h"

#include <algorithm>

#include "exporter/export/export_fields.h"
#include "exporter/page/html_charts.h"
#include "exporter/page/html_frame.h"
#include "exporter/page/html_text.h"

namespace exporter {
namespace {

uint64_t BoardMessages(const BoardTallies& board) {
  uint64_t messages = 0;
  for (const AreaTallies& area : board.Areas) messages += area.MessageTotal;
  return messages;
}

std::string Description(const BoardTallies& board) {
  size_t authors = 0;
  for (const AreaTallies& area : board.Areas) authors += area.Posters.size();
  return "Message statistics of " + Utf8FromCp437(board.Config.BoardName.Text()) + " (" +
         BoardLine(board) + "): " + Count(BoardMessages(board), "message", "messages") + " in " +
         Count(board.Areas.size(), "area", "areas") + ", " + Count(authors, "author", "authors") +
         " listed, in the report period from " +
         IsoDate(board.Config.ReportStart).value_or("no date") + " to " +
         IsoDate(board.Today).value_or("no date") + ".";
}

std::string Heading(const BoardTallies& board) {
  return "<header>\n<h1>" + HtmlText(board.Config.BoardName.Text()) + "</h1>\n<p class=\"board\">" +
         EscapeHtml(BoardLine(board)) + "</p>\n" + PeriodHtml(board) + "</header>\n";
}

std::string Overview(const BoardTallies& board, const SiteLinks& links) {
  std::vector<ChartBar> bars;
  for (size_t k = 0; k < board.Areas.size(); ++k)
    bars.push_back({board.Areas[k].Title, board.Areas[k].MessageTotal, links.Areas[k]});
  std::string html = "<section id=\"overview\">\n<h2>Messages per area</h2>\n";
  html += "<p class=\"facts\">" + Count(BoardMessages(board), "message", "messages") + " in " +
          Count(board.Areas.size(), "area", "areas") + "</p>\n";
  if (bars.empty()) html += "<p>The area list names no area.</p>\n";
  return html + BarChart("Messages per area", bars) + "</section>\n";
}

std::string AreaSummary(const AreaTallies& area, size_t number, const std::string& link) {
  const std::string title = HtmlText(area.Title);
  std::string html = "<section class=\"area\" id=\"area-" + std::to_string(number) + "\">\n";
  html += "<h3><a href=\"" + EscapeHtml(link) + "\">" + title + "</a></h3>\n";
  html += "<p class=\"facts\">Board " + std::to_string(area.BoardNumber) + " \xC2\xB7 " +
          Count(area.MessageTotal, "message", "messages") + " by " +
          Count(area.Posters.size(), "author", "authors") + " \xC2\xB7 " + AreaStartHtml(area) +
          "</p>\n";
  if (area.Posters.empty()) return html + "<p>No messages in this period.</p>\n</section>\n";
  std::vector<ChartBar> top;
  for (size_t k = 0; k < std::min(kIndexTopPosters, area.Posters.size()); ++k)
    top.push_back({area.Posters[k].Name.Text(), area.Posters[k].Posts, {}});
  html += BarChart("Top posters of " + Utf8FromCp437(area.Title), top);
  return html + "</section>\n";
}

}  // namespace

std::string IndexPage(const BoardTallies& board, const SiteLinks& links) {
  const std::string name = Utf8FromCp437(board.Config.BoardName.Text());
  std::string html = PageHead(name + " \xE2\x80\x93 message statistics", Description(board));
  html += Heading(board) + "<main>\n" + Overview(board, links);
  if (!board.Areas.empty()) html += "<h2 class=\"part\">Top posters by area</h2>\n";
  for (size_t k = 0; k < board.Areas.size(); ++k)
    html += AreaSummary(board.Areas[k], k + 1, links.Areas[k]);
  return html + "</main>\n" + PageFoot(board);
}

}  // namespace exporter
