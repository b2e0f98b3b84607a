#include "exporter/page/html_page.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "exporter/export/board_trends.h"
#include "exporter/export/export_fields.h"
#include "exporter/export/poster_names.h"
#include "exporter/page/html_assets.h"
#include "exporter/page/html_charts.h"
#include "exporter/page/html_frame.h"
#include "exporter/page/html_text.h"
#include "exporter/page/html_trends.h"
#include "platform/host/ascii_case.h"

namespace exporter {
namespace {

// The busiest areas charted on the index; the table below it has them all.
constexpr size_t kIndexBusiestAreas = 10;
// The most areas one entry of the jump list leads to, and the length of an entry's title
// where a letter is split into runs.
constexpr size_t kJumpRun = 20;
constexpr size_t kJumpLabel = 12;
// The areas named beside a top poster of the board, his busiest first.
constexpr size_t kPosterAreasShown = 5;

uint64_t BoardMessages(const BoardTallies& board) {
  uint64_t messages = 0;
  for (const AreaTallies& area : board.Areas) messages += area.MessageTotal;
  return messages;
}

// The people who wrote in the period: one who writes in several areas counts once.
size_t BoardPeople(const BoardTallies& board) {
  std::unordered_set<std::string> names;
  for (const AreaTallies& area : board.Areas) {
    for (const shared::PosterRecord& poster : area.Posters)
      names.insert(FoldedName(poster.Name.View()));
  }
  return names.size();
}

std::string Description(const BoardTallies& board) {
  return "Message statistics of " + Utf8FromCp437(board.Config.BoardName.Text()) + " (" +
         BoardLine(board) + "): " + Count(BoardMessages(board), "message", "messages") + " by " +
         Count(BoardPeople(board), "person", "people") + " in " +
         Count(board.Areas.size(), "area", "areas") + ", in the report period from " +
         IsoDate(board.Config.ReportStart).value_or("no date") + " to " +
         IsoDate(board.Today).value_or("no date") + ".";
}

// A closed period's index says so first, with the way to the current period.
std::string Heading(const BoardTallies& board, const SiteLinks& links) {
  std::string closed;
  if (!links.Current.empty()) {
    closed = "<p class=\"board\">A closed period \xC2\xB7 <a href=\"" + EscapeHtml(links.Current) +
             "\">the current period</a></p>\n";
  }
  return HeaderHtml("<h1>" + HtmlText(board.Config.BoardName.Text()) +
                    "</h1>\n<p class=\"board\">" + EscapeHtml(BoardLine(board)) + "</p>\n" +
                    closed + PeriodHtml(board));
}

std::string Busiest(const BoardTallies& board, const SiteLinks& links) {
  std::vector<size_t> order(board.Areas.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Equal totals in the area list's order.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (board.Areas[a].MessageTotal != board.Areas[b].MessageTotal)
      return board.Areas[a].MessageTotal > board.Areas[b].MessageTotal;
    return a < b;
  });
  order.resize(std::min(order.size(), kIndexBusiestAreas));
  std::vector<ChartBar> bars;
  for (size_t k : order)
    bars.push_back({board.Areas[k].Title, board.Areas[k].MessageTotal, links.Areas[k]});
  std::string html = "<section id=\"overview\">\n<h2>Busiest areas</h2>\n";
  html += "<p class=\"facts\">" + Count(BoardMessages(board), "message", "messages") + " in " +
          Count(board.Areas.size(), "area", "areas");
  if (board.Areas.size() > bars.size())
    html += "; the " + std::to_string(bars.size()) + " with the most messages";
  html += "</p>\n";
  if (bars.empty()) html += "<p>The area list names no area.</p>\n";
  return html + BarChart("Busiest areas", bars) + "</section>\n";
}

// The letter an area is listed under: its title's first letter A to Z, or "#".
char JumpLetter(const std::string& title) {
  const char first = title.empty() ? '#' : ascii::Upper(title[0]);
  return first >= 'A' && first <= 'Z' ? first : '#';
}

std::string JumpId(char letter) {
  return letter == '#' ? std::string("areas-other") : std::string("areas-") + letter;
}

std::string AreaRow(const AreaTallies& area, const std::string& link, const std::string& id) {
  std::string html = id.empty() ? std::string("<tr>") : "<tr id=\"" + id + "\">";
  html += "<td><a href=\"" + EscapeHtml(link) + "\">" + HtmlText(area.Title) +
          "</a></td><td class=\"n\">" + GroupedNumber(area.MessageTotal) + "</td><td class=\"n\">" +
          GroupedNumber(area.Posters.size()) + "</td><td>";
  if (!area.Posters.empty()) html += NameHtml(area.Posters[0].Name.Text());
  return html + "</td><td>" + AreaStartHtml(area) + "</td></tr>\n";
}

// Every area by its title, under a jump list of the titles' first letters and the room
// the filter script takes; without the script the letters' links do its work.
std::string AllAreas(const BoardTallies& board, const SiteLinks& links) {
  if (board.Areas.empty()) return {};
  std::vector<size_t> order(board.Areas.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Equal titles in the area list's order.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const char la = JumpLetter(board.Areas[a].Title), lb = JumpLetter(board.Areas[b].Title);
    if (la != lb) return la == '#' ? false : lb == '#' ? true : la < lb;
    const std::string ta = ascii::UpperCopy(board.Areas[a].Title);
    const std::string tb = ascii::UpperCopy(board.Areas[b].Title);
    return ta != tb ? ta < tb : a < b;
  });
  // A letter with more areas than a screen shows is split into runs, each named by its
  // first title, so that the list still jumps near any area of a board of 200.
  std::string jump = "<ul class=\"jump\">";
  std::string rows;
  for (size_t from = 0; from < order.size();) {
    const char letter = JumpLetter(board.Areas[order[from]].Title);
    size_t to = from;
    while (to < order.size() && JumpLetter(board.Areas[order[to]].Title) == letter) ++to;
    const bool split = to - from > kJumpRun;
    for (size_t k = from; k < to; ++k) {
      std::string id;
      if ((k - from) % kJumpRun == 0) {
        id = JumpId(letter);
        std::string label(1, letter);
        if (split) {
          if (k > from) id += "-" + std::to_string((k - from) / kJumpRun + 1);
          label = HtmlText(board.Areas[order[k]].Title.substr(0, kJumpLabel));
        }
        jump += "<li><a href=\"#" + id + "\">" + label + "</a></li>";
      }
      rows += AreaRow(board.Areas[order[k]], links.Areas[order[k]], id);
    }
    from = to;
  }
  std::string html = "<section id=\"all-areas\">\n<h2 id=\"areas-caption\">All areas</h2>\n";
  html += "<nav aria-label=\"Areas by title\">" + jump + "</ul></nav>\n";
  html += "<div class=\"filter\"></div>\n";
  html +=
      "<p class=\"swipe note\">The table scrolls sideways to the top poster and the "
      "count's start.</p>\n";
  html +=
      "<div class=\"table-wrap\" tabindex=\"0\" role=\"region\" "
      "aria-labelledby=\"areas-caption\">\n<table class=\"plain\" id=\"areas\">\n";
  html +=
      "<thead><tr><th scope=\"col\">Area</th><th class=\"n\" scope=\"col\">Messages</th>"
      "<th class=\"n\" scope=\"col\">Posters</th><th scope=\"col\">Top poster</th>"
      "<th scope=\"col\">Counted</th></tr></thead>\n<tbody>\n";
  return html + rows + "</tbody></table></div>\n</section>\n";
}

// The area of that name, or the end.
size_t AreaNamed(const BoardTallies& board, const std::string& name) {
  for (size_t k = 0; k < board.Areas.size(); ++k)
    if (board.Areas[k].Name == name) return k;
  return board.Areas.size();
}

// Messages, posters, areas with a message and new posters, this period and the last.
std::string BoardStrip(const BoardTallies& board) {
  const Trends& trend = board.Trend.Board;
  std::vector<StripFigure> figures = TrendFigures(trend);
  if (figures.empty()) return {};
  const size_t count = trend.Periods.size();
  StripFigure areas{"Areas with messages", 0, count > 1 ? 0 : -1, {}};
  for (const AreaTallies& area : board.Areas) {
    const std::vector<PeriodTotals>& periods = area.Trend.Periods;
    // An area's periods end with the board's; one that is shorter began later.
    if (!periods.empty() && periods.back().Messages > 0) ++areas.Now;
    if (count > 1 && periods.size() > 1 && periods[periods.size() - 2].Messages > 0) ++areas.Before;
  }
  figures.push_back(areas);
  // New posters have no count of the last period to stand against: say what they are.
  figures.push_back({"New posters", static_cast<int64_t>(trend.NewPosters.size()), -1,
                     count > 1 ? "never seen in an earlier period" : ""});
  return SummaryStrip(figures);
}

std::string TopPosters(const BoardTallies& board) {
  const std::vector<BoardPoster>& posters = board.Trend.TopPosters;
  if (posters.empty()) return {};
  std::string html =
      "<section id=\"board-posters\">\n<h2>Top posters of the board</h2>\n<p "
      "class=\"note\">Messages "
      "of this period summed over every area, with the areas each writes in most, most "
      "messages first.</p>\n<div class=\"table-wrap\" tabindex=\"0\" role=\"region\" "
      "aria-label=\"Top "
      "posters of the board\">\n<table class=\"plain\" id=\"board-top\">\n<thead><tr><th "
      "class=\"n\" scope=\"col\">#</th><th scope=\"col\">Name</th><th class=\"n\" "
      "scope=\"col\">Messages</th><th scope=\"col\">Areas</th></tr></thead>\n<tbody>\n";
  for (size_t k = 0; k < posters.size(); ++k) {
    html += "<tr><td class=\"n\">" + GroupedNumber(k + 1) + "</td><td>" +
            NameHtml(posters[k].Name) + "</td><td class=\"n\">" +
            GroupedNumber(static_cast<uint64_t>(posters[k].Messages)) + "</td><td>";
    // The areas' names as text (the table of areas below links each, once), the first
    // few of them: one who writes everywhere would name every area of the board.
    const std::vector<std::string>& written = posters[k].Areas;
    for (size_t a = 0; a < std::min(written.size(), kPosterAreasShown); ++a) {
      const size_t area = AreaNamed(board, written[a]);
      if (a > 0) html += ", ";
      html += HtmlText(area < board.Areas.size() ? board.Areas[area].Title : written[a]);
    }
    if (written.size() > kPosterAreasShown)
      html += " and " + GroupedNumber(written.size() - kPosterAreasShown) + " more";
    html += "</td></tr>\n";
  }
  return html + "</tbody></table></div>\n</section>\n";
}

// A small count as a heading says it ("three"), a larger one in digits.
std::string CountInWords(size_t count) {
  constexpr std::string_view kWords[] = {"no",  "one",   "two",   "three", "four", "five",
                                         "six", "seven", "eight", "nine",  "ten"};
  return count < std::size(kWords) ? std::string(kWords[count]) : GroupedNumber(count);
}

std::string QuietAreas(const BoardTallies& board, const SiteLinks& links) {
  const std::vector<std::string>& quiet = board.Trend.QuietAreas;
  if (quiet.empty()) return {};
  std::string html = "<section id=\"quiet-areas\">\n<h2>Areas without a message for " +
                     CountInWords(kQuietAreaPeriods) + " periods: " + GroupedNumber(quiet.size()) +
                     "</h2>\n<ul class=\"names\">";
  for (const std::string& name : quiet) {
    const size_t area = AreaNamed(board, name);
    html += area < board.Areas.size() ? "<li><a href=\"" + EscapeHtml(links.Areas[area]) + "\">" +
                                            HtmlText(board.Areas[area].Title) + "</a></li>"
                                      : "<li>" + HtmlText(name) + "</li>";
  }
  return html + "</ul>\n</section>\n";
}

std::string ClosedPeriods(const SiteLinks& links) {
  if (!links.Current.empty()) {
    return "<p class=\"more\">This period is closed; <a href=\"" + EscapeHtml(links.Current) +
           "\">the current period</a>.</p>\n";
  }
  if (links.Closed.empty()) return {};
  std::string html =
      "<section id=\"closed-periods\">\n<h2>Closed periods</h2>\n<ul class=\"names\">";
  for (const auto& [label, link] : links.Closed)
    html += "<li><a href=\"" + EscapeHtml(link) + "\">" + EscapeHtml(label) + "</a></li>";
  return html + "</ul>\n</section>\n";
}

}  // namespace

std::string AreaListHtml(const BoardTallies& board, const SiteLinks& links) {
  return AllAreas(board, links);
}

std::string IndexPage(const BoardTallies& board, const SiteLinks& links) {
  const std::string name = Utf8FromCp437(board.Config.BoardName.Text());
  std::string html = PageHead(name + " \xE2\x80\x93 message statistics", Description(board));
  html += Heading(board, links) + "<main>\n" + BoardStrip(board) +
          TrendSections(board.Trend.Board, "board", "the whole board") + Busiest(board, links) +
          TopPosters(board) + AllAreas(board, links) + QuietAreas(board, links) +
          ClosedPeriods(links);
  html += DownloadsHtml(links) + "</main>\n";
  // Put behind the page, not the page put in front of the foot: no copy of the page.
  html += PageFoot(board, board.Areas.empty() ? std::string_view() : kFilterScript);
  return html;
}

}  // namespace exporter
