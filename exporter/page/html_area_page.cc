// The page of one area: its chart of top posters and the table of all its posters, with
// what each column means, and links to the areas before and after it.

#include <algorithm>
#include <cstring>

#include "exporter/export/export_fields.h"
#include "exporter/page/html_assets.h"
#include "exporter/page/html_charts.h"
#include "exporter/page/html_frame.h"
#include "exporter/page/html_page.h"
#include "exporter/page/html_text.h"
#include "exporter/page/html_trends.h"

namespace exporter {
namespace {

// What an area page takes besides its table's rows (head, style, charts, trends) and what
// one row of the table takes, roughly.
constexpr size_t kPageReserve = 32 * 1024;
constexpr size_t kRowReserve = 200;

// The columns a phone must show first come first: rank, name and messages. The table is
// in the area report's order, which is the rank's, and says so from the start.
constexpr std::string_view kTableHead =
    "<thead><tr><th class=\"n\" scope=\"col\" aria-sort=\"ascending\"><span class=\"h\">#</span>"
    "</th><th scope=\"col\"><span class=\"h\">Name</span></th>"
    "<th class=\"n\" scope=\"col\"><span class=\"h\">Messages</span></th>"
    "<th scope=\"col\"><span class=\"h\">Address</span></th>"
    "<th class=\"n\" scope=\"col\"><span class=\"h\">Text blocks</span></th>"
    "<th class=\"n\" scope=\"col\"><span class=\"h\">Blocks/msg</span></th>"
    "<th class=\"n\" scope=\"col\"><span class=\"h\">Avg. size</span></th></tr></thead>\n";

constexpr std::string_view kLegend =
    "<dl class=\"legend\">"
    "<dt>Messages</dt><dd> \xE2\x80\x93 new messages of the poster in this area in the period.</dd>"
    "<dt>Address</dt><dd> \xE2\x80\x93 the net address of the poster's latest origin line.</dd>"
    "<dt>Text blocks</dt><dd> \xE2\x80\x93 the message base's blocks of up to 255 characters "
    "that the poster's messages fill.</dd>"
    "<dt>Blocks/msg</dt><dd> \xE2\x80\x93 text blocks per message.</dd>"
    "<dt>Avg. size</dt><dd> \xE2\x80\x93 characters per message, counted as 255 for each text "
    "block.</dd></dl>\n";

// The most bytes a row of the table takes: its markup, name and address escaped, and
// five figures.
constexpr size_t kRowMarkup = 256;
constexpr size_t kMostRowBytes =
    kRowMarkup +
    kMostHtmlBytesPerByte * (decltype(shared::PosterRecord::Name)::kSize +
                             decltype(shared::PosterRecord::Address)::kSize) +
    5 * kMostGroupedNumberBytes;

// Gathered in a buffer of its own and put behind the page in one piece: the table is
// most of an area page's bytes.
void AppendPosterRow(std::string& html, const shared::PosterRecord& poster, size_t rank) {
  char row[kMostRowBytes];
  char* at = row;
  auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  put("<tr><td class=\"n\">");
  at = PutGroupedNumber(at, rank);
  put("</td><td class=\"nm\">");
  at = PutNameHtml(at, poster.Name.View());
  put("</td><td class=\"n\">");
  at = PutGroupedNumber(at, poster.Posts);
  put("</td><td class=\"ad\">");
  at = PutHtmlText(at, poster.Address.View());
  put("</td><td class=\"n\">");
  at = PutGroupedNumber(at, poster.TextBlocks);
  put("</td><td class=\"n\">");
  put(BlocksPerMessageText(poster));
  put("</td><td class=\"n\">");
  at = PutGroupedNumber(at, AverageSize(poster));
  put("</td></tr>\n");
  html.append(row, static_cast<size_t>(at - row));
}

// The table scrolls in its own box, whose heading row stays in view; the box takes the
// keyboard's focus so that it can be scrolled without a pointer.
void AppendPosterTable(std::string& html, const AreaTallies& area, const std::string& title) {
  html +=
      "<p class=\"swipe note\">The table scrolls sideways to Address, Text blocks, Blocks/msg "
      "and Avg. size.</p>\n<div class=\"table-wrap\" tabindex=\"0\" role=\"region\" "
      "aria-label=\"All posters of ";
  html += title;
  html += "\">\n<table class=\"sortable\">\n";
  html += kTableHead;
  html += "<tbody>\n";
  for (size_t k = 0; k < area.Posters.size(); ++k) AppendPosterRow(html, area.Posters[k], k + 1);
  html += "</tbody></table></div>\n";
  html += kLegend;
}

std::string Description(const BoardTallies& board, const AreaTallies& area) {
  return "Message statistics of the area " + Utf8FromCp437(area.Title) + " on " +
         Utf8FromCp437(board.Config.BoardName.Text()) + ": " +
         Count(area.MessageTotal, "message", "messages") + " by " +
         Count(area.Posters.size(), "poster", "posters") + " in the report period from " +
         IsoDate(board.Config.ReportStart).value_or("no date") + " to " +
         IsoDate(board.Today).value_or("no date") + ".";
}

std::string Heading(const BoardTallies& board, const AreaTallies& area, const SiteLinks& links) {
  return HeaderHtml("<p class=\"board\"><a href=\"" + EscapeHtml(links.Index) + "\">" +
                    HtmlText(board.Config.BoardName.Text()) + "</a> \xC2\xB7 " +
                    EscapeHtml(BoardLine(board)) + "</p>\n<h1>" + HtmlText(area.Title) + "</h1>\n" +
                    PeriodLine(board, links.Index));
}

// The areas before and after this one in the area list, and the index between them.
std::string Pager(const BoardTallies& board, size_t index, const SiteLinks& links) {
  std::string html = "<nav class=\"pager\" aria-label=\"Other areas\">";
  if (index > 0) {
    html += "<a href=\"" + EscapeHtml(links.Areas[index - 1]) + "\" rel=\"prev\">\xE2\x86\x90 " +
            HtmlText(board.Areas[index - 1].Title) + "</a>";
  }
  html += "<a href=\"" + EscapeHtml(links.Index) + "\">All areas of " +
          HtmlText(board.Config.BoardName.Text()) + "</a>";
  if (index + 1 < board.Areas.size()) {
    html += "<a href=\"" + EscapeHtml(links.Areas[index + 1]) + "\" rel=\"next\">" +
            HtmlText(board.Areas[index + 1].Title) + " \xE2\x86\x92</a>";
  }
  return html + "</nav>\n";
}

}  // namespace

std::string AreaPage(const BoardTallies& board, size_t index, const SiteLinks& links) {
  const AreaTallies& area = board.Areas[index];
  const std::string title = HtmlText(area.Title);
  std::string html;
  // About what a row of the table takes, so that the page grows once or twice.
  html.reserve(kPageReserve + kRowReserve * area.Posters.size());
  html += PageHead(Utf8FromCp437(area.Title) + " \xE2\x80\x93 " +
                       Utf8FromCp437(board.Config.BoardName.Text()) + " message statistics",
                   Description(board, area));
  html += Heading(board, area, links) + "<main>\n" + SummaryStrip(TrendFigures(area.Trend)) +
          "<section class=\"area\">\n";
  html += "<p class=\"facts\">Area " + HtmlText(area.Name) + " \xC2\xB7 board " +
          std::to_string(area.BoardNumber) + " \xC2\xB7 " +
          Count(area.MessageTotal, "message", "messages") + " by " +
          Count(area.Posters.size(), "poster", "posters") + " \xC2\xB7 " + AreaStartHtml(area) +
          "</p>\n";
  if (area.Posters.empty()) {
    html += "<p>No messages in this period.</p>\n</section>\n";
  } else {
    std::vector<ChartBar> top;
    for (size_t k = 0; k < std::min(kTopPosters, area.Posters.size()); ++k)
      top.push_back({area.Posters[k].Name.Text(), area.Posters[k].Posts, {}});
    html += "<h2>Top posters</h2>\n" + BarChart("Top posters of " + Utf8FromCp437(area.Title), top);
    html += "</section>\n<section>\n<h2 id=\"posters\">All posters</h2>\n";
    AppendPosterTable(html, area, title);
    html += "</section>\n";
  }
  html += TrendSections(area.Trend, "area", Utf8FromCp437(area.Title));
  html += DownloadsHtml(links) + Pager(board, index, links) + "</main>\n";
  // Put behind the page, not the page put in front of the foot: no copy of the page.
  html += PageFoot(board, area.Posters.empty() ? std::string_view() : kSortScript);
  return html;
}

}  // namespace exporter
