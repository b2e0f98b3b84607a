/*
 * Builds the parts around a page's content as strings that the page joins in order. PageHead opens
 * the document up to the body and PageFoot closes it, so a page calls them first and last and
 * writes its main element between them. Dates go through IsoDate, and a day it gives no date for
 * becomes words instead of a time element. BoardLine returns plain text that its caller must
 * escape, while the functions whose names end in Html return finished markup.
 */
#include "exporter/page/html_frame.h"

#include "exporter/export/export_fields.h"
#include "exporter/export/identity.h"
#include "exporter/page/html_assets.h"
#include "exporter/page/html_text.h"
#include "program_frame/program_identity.h"

namespace exporter {
namespace {

// Every outside fetch is refused; only the page's own style and script run, the empty
// icon keeps the browser from asking the server for one, and the page may read from its
// own site (a search engine's check of robots.txt runs inside the page).
constexpr std::string_view kContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
    "img-src data:; connect-src 'self'";

constexpr std::string_view kDot = " \xC2\xB7 ";

// "2026-12-20 03:15 CET (UTC+01:00)" from the RFC 3339 stamp.
std::string GenerationHtml(const BoardTallies& board) {
  const std::string& stamp = board.GeneratedAt;
  // The fixed positions below need the full form, 25 characters as in 2026-12-20T03:15:00+01:00:
  // date at 0, time at 11, offset from 19. A stamp ending in Z has only 20 and is shown as
  // unknown.
  if (stamp.size() < 25) return "an unknown time";
  std::string shown = stamp.substr(0, 10) + " " + stamp.substr(11, 5) + " ";
  if (!board.GeneratedZone.empty()) shown += EscapeHtml(board.GeneratedZone) + " ";
  shown += "(UTC" + stamp.substr(19) + ")";
  return "<time datetime=\"" + EscapeHtml(stamp) + "\">" + shown + "</time>";
}

}  // namespace

std::string PageHead(std::string_view title, std::string_view description) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // A policy in a meta element governs only what comes after it, so it stands ahead of the icon
  // and the style.
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kContentPolicy) +
          "\">\n";
  html += "<meta name=\"color-scheme\" content=\"light dark\">\n";
  html += "<meta name=\"description\" content=\"" + EscapeHtml(description) + "\">\n";
  html += "<link rel=\"icon\" href=\"data:,\">\n";
  html += "<title>" + EscapeHtml(title) + "</title>\n";
  return html + "<style>\n" + std::string(kPageStyle) + "</style>\n</head>\n<body>\n";
}

std::string PageFoot(const BoardTallies& board, std::string_view script) {
  std::string html = "<footer>Written by " + frame::VersionText(kKorvastatProgram) + " on " +
                     GenerationHtml(board) + ".</footer>\n";
  // The script goes in as it is, so its text must not contain a closing script tag.
  if (!script.empty()) html += "<script>\n" + std::string(script) + "</script>\n";
  return html + "</body>\n</html>\n";
}

std::string DateHtml(int32_t dayNumber) {
  std::optional<std::string> date = IsoDate(dayNumber);
  if (!date) return "no date";
  return "<time datetime=\"" + *date + "\">" + *date + "</time>";
}

// Only exactly 1 takes the singular; 0 gives "0 messages".
std::string Count(uint64_t count, std::string_view one, std::string_view many) {
  return GroupedNumber(count) + " " + std::string(count == 1 ? one : many);
}

std::string BoardLine(const BoardTallies& board) {
  const shared::ConfigRecord& config = board.Config;
  std::string line = Utf8FromCp437(config.NetAddress.Text());
  // City and operator bring their separator along, so an empty one leaves no stray dot behind.
  if (config.CityAndState.Size() > 0)
    line += std::string(kDot) + Utf8FromCp437(config.CityAndState.Text());
  if (config.OperatorName.Size() > 0)
    line += std::string(kDot) + "operator " + Utf8FromCp437(config.OperatorName.Text());
  return line;
}

std::string PeriodHtml(const BoardTallies& board) {
  return "<p class=\"period\" id=\"period\">Report period from " +
         DateHtml(board.Config.ReportStart) + " to " + DateHtml(board.Today) +
         ". Each area counts from its own tally start, the day of its first count in this "
         "period, which can be later than the period's start.</p>\n";
}

// The link's fragment is the id that PeriodHtml gives its paragraph; the two must change together.
std::string PeriodLine(const BoardTallies& board, std::string_view indexLink) {
  return "<p class=\"period\">Report period from " + DateHtml(board.Config.ReportStart) + " to " +
         DateHtml(board.Today) + " (<a href=\"" + EscapeHtml(indexLink) +
         "#period\">what an area's own start means</a>)</p>\n";
}

// The caller escapes what it puts into inner, which goes in unchanged.
std::string HeaderHtml(std::string_view inner) {
  return "<header><div>\n" + std::string(inner) + "</div></header>\n";
}

std::string AreaStartHtml(const AreaTallies& area) {
  // Tested here because DateHtml would turn a missing day into "counted since no date".
  if (!IsoDate(area.PeriodStart)) return "not counted yet in this period";
  return "counted since " + DateHtml(area.PeriodStart);
}

std::string DownloadsHtml(const SiteLinks& links) {
  if (links.Json.empty() && links.Csv.empty()) return {};
  std::string html = "<p class=\"more\">The board's figures as ";
  if (!links.Json.empty()) html += "<a href=\"" + EscapeHtml(links.Json) + "\">JSON</a>";
  if (!links.Json.empty() && !links.Csv.empty()) html += " and ";
  if (!links.Csv.empty()) html += "<a href=\"" + EscapeHtml(links.Csv) + "\">CSV</a>";
  return html + ".</p>\n";
}

}  // namespace exporter
