#include "exporter/html_page.h"

#include <algorithm>
#include <vector>

#include "exporter/command_line.h"
#include "exporter/export_fields.h"
#include "exporter/html_assets.h"
#include "exporter/html_charts.h"
#include "exporter/html_text.h"

namespace exporter {
namespace {

// Every outside fetch is refused; only the page's own style and script run.
constexpr std::string_view kContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'";

std::string DateHtml(int32_t dayNumber) {
  std::optional<std::string> date = IsoDate(dayNumber);
  if (!date) return "no date";
  return "<time datetime=\"" + *date + "\">" + *date + "</time>";
}

std::string Count(size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string PageHead(const BoardTallies& board) {
  const shared::ConfigRecord& config = board.Config;
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
          std::string(kContentPolicy) + "\">\n";
  html += "<title>" + HtmlText(config.BoardName.Text()) + " \xE2\x80\x93 message statistics</title>\n";
  html += "<style>" + std::string(kPageStyle) + "</style>\n</head>\n<body>\n";
  return html;
}

std::string PageHeading(const BoardTallies& board) {
  const shared::ConfigRecord& config = board.Config;
  std::string html = "<header>\n<h1>" + HtmlText(config.BoardName.Text()) + "</h1>\n";
  html += "<p class=\"board\">" + HtmlText(config.NetAddress.Text());
  if (config.CityAndState.Size() > 0) html += " \xC2\xB7 " + HtmlText(config.CityAndState.Text());
  if (config.OperatorName.Size() > 0) html += " \xC2\xB7 operator " + HtmlText(config.OperatorName.Text());
  html += "</p>\n<p class=\"period\">Report period " + DateHtml(config.ReportStart) + " to " +
          DateHtml(board.Today) + "</p>\n</header>\n";
  return html;
}

std::string Overview(const BoardTallies& board) {
  std::vector<ChartBar> bars;
  uint64_t messages = 0;
  for (size_t k = 0; k < board.Areas.size(); ++k) {
    const AreaTallies& area = board.Areas[k];
    bars.push_back({area.Name, area.MessageTotal, "#area-" + std::to_string(k + 1)});
    messages += area.MessageTotal;
  }
  std::string html = "<section id=\"overview\">\n<h2>Messages per area</h2>\n";
  html += "<p class=\"facts\">" + Count(messages, "message", "messages") + " in " +
          Count(board.Areas.size(), "area", "areas") + "</p>\n";
  if (bars.empty()) html += "<p>The area list names no area.</p>\n";
  return html + BarChart("Messages per area", bars) + "</section>\n";
}

std::string PosterRow(const reporter::PosterRecord& poster, size_t rank) {
  return "<tr><td class=\"n\">" + std::to_string(rank) + "</td><td>" +
         HtmlText(poster.Name.Text()) + "</td><td>" + HtmlText(poster.Address.Text()) +
         "</td><td class=\"n\">" + std::to_string(poster.Posts) + "</td><td class=\"n\">" +
         std::to_string(poster.TextBlocks) + "</td><td class=\"n\">" +
         BlocksPerMessageText(poster) + "</td><td class=\"n\">" +
         std::to_string(AverageSize(poster)) + "</td></tr>\n";
}

std::string PosterTable(const AreaTallies& area) {
  std::string html =
      "<div class=\"table-wrap\"><table class=\"sortable\">\n<thead><tr><th class=\"n\">#</th>"
      "<th>Name</th><th>Address</th><th class=\"n\">Messages</th><th class=\"n\">Text "
      "blocks</th><th class=\"n\">Blocks per message</th><th class=\"n\">Average "
      "size</th></tr></thead>\n<tbody>\n";
  for (size_t k = 0; k < area.Posters.size(); ++k) html += PosterRow(area.Posters[k], k + 1);
  return html + "</tbody></table></div>\n";
}

std::string AreaSection(const AreaTallies& area, size_t number) {
  std::string html = "<section class=\"area\" id=\"area-" + std::to_string(number) + "\">\n";
  html += "<h2>" + HtmlText(area.Name) + "</h2>\n<p class=\"facts\">Board " +
          std::to_string(area.BoardNumber) + " \xC2\xB7 " +
          Count(area.MessageTotal, "message", "messages") + " by " +
          Count(area.Posters.size(), "author", "authors") + " \xC2\xB7 since " +
          DateHtml(area.PeriodStart) + "</p>\n";
  if (area.Posters.empty()) return html + "<p>No messages in this period.</p>\n</section>\n";
  std::vector<ChartBar> top;
  for (size_t k = 0; k < std::min(kTopPosters, area.Posters.size()); ++k)
    top.push_back({area.Posters[k].Name.Text(), area.Posters[k].Posts, {}});
  html += "<h3>Top posters</h3>\n" + BarChart("Top posters of " + area.Name, top);
  html += "<h3>All posters</h3>\n" + PosterTable(area);
  return html + "</section>\n";
}

}  // namespace

std::string HtmlPage(const BoardTallies& board) {
  std::string html = PageHead(board) + PageHeading(board) + "<main>\n" + Overview(board);
  for (size_t k = 0; k < board.Areas.size(); ++k) html += AreaSection(board.Areas[k], k + 1);
  html += "</main>\n<footer>Written by korvastat " + std::string(kProgramVersion) + " on " +
          DateHtml(board.Today) + ".</footer>\n";
  html += "<script>" + std::string(kSortScript) + "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace exporter
