/*
 * Builds the HTML of a trend as plain strings, which the caller puts into its page. TrendSections
 * is the widest entry: it walks the periods and then the weeks, gathers labels, values and table
 * rows in the same pass so that a chart and its table can't disagree, and then adds the name
 * lists, the top tens and the heatmap. Element ids are built from the caller's `id` plus a fixed
 * ending, so two sections on one page need different ids. No state is kept between calls.
 */
#include "exporter/page/html_trends.h"

#include <algorithm>

#include "exporter/export/export_fields.h"
#include "exporter/page/html_text.h"

namespace exporter {
namespace {

// The charts' drawing space; the browser scales it to the column's width, keeping its
// proportions, so the page's height is known before anything is drawn.
constexpr int kChartWidth = 640;
// Top and bottom margins leave 180 - 14 - 20 = 146 units for the tallest column.
constexpr int kChartHeight = 180;
constexpr int kChartTop = 14;     // room for a column's value
constexpr int kChartBottom = 20;  // room for the labels
constexpr std::string_view kWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// GroupedNumber takes an unsigned value, so the sign is put in front here, as U+2212 and not as a
// hyphen: -4 becomes "−4".
std::string Number(int64_t value) {
  return value < 0 ? "\xE2\x88\x92" + GroupedNumber(static_cast<uint64_t>(-value))
                   : GroupedNumber(static_cast<uint64_t>(value));
}

// "+12 on the last period (96)", in the colour of its direction.
std::string Change(int64_t now, int64_t before, std::string_view note) {
  // Only a negative `before` means that there is nothing to compare with. Zero is a real figure: 5
  // after 0 reads "+5 on the last period (0)".
  if (before < 0)
    return "<small>" + EscapeHtml(note.empty() ? "no period before" : note) + "</small>";
  const int64_t change = now - before;
  const char* direction = change > 0 ? "up" : change < 0 ? "down" : "same";
  // A rise needs its plus added, while a fall already has its minus from Number. The plus-minus
  // sign and the "0" are separate literals because a hex escape takes in every hex digit that
  // follows it.
  std::string text = change > 0   ? "+" + Number(change)
                     : change < 0 ? Number(change)
                                  : "\xC2\xB1"
                                    "0";
  return "<small class=\"" + std::string(direction) + "\">" + text + " on the last period (" +
         Number(before) + ")</small>";
}

// An empty End marks the period that is still running.
std::string PeriodText(const PeriodTotals& period) {
  return EscapeHtml(period.Start) + " to " +
         (period.End.empty() ? std::string("now") : EscapeHtml(period.End));
}

// The caption is escaped here, but `id`, `kind`, the headings and the rows go in as they are, so
// the caller must have escaped any text in them. The first column is the row's label; the others
// are marked as numbers.
std::string Table(std::string_view id, std::string_view caption,
                  const std::vector<std::string>& headings, const std::string& rows,
                  std::string_view kind = "plain") {
  std::string html = "<details><summary>" + EscapeHtml(caption) +
                     " as a table</summary>\n<table class=\"" + std::string(kind) + "\" id=\"" +
                     std::string(id) + "\">\n<thead><tr>";
  for (size_t k = 0; k < headings.size(); ++k) {
    html += std::string(k == 0 ? "<th scope=\"col\">" : "<th class=\"n\" scope=\"col\">") +
            headings[k] + "</th>";
  }
  return html + "</tr></thead>\n<tbody>\n" + rows + "</tbody></table></details>\n";
}

// Returns the element still open: the caller adds the drawing and then "</svg>". The title's id is
// what aria-labelledby points to, so it has to be unique on the page.
std::string Svg(std::string_view id, std::string_view caption, int height) {
  return "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kChartWidth) + " " +
         std::to_string(height) + "\" role=\"img\" aria-labelledby=\"" + std::string(id) +
         "-title\"><title id=\"" + std::string(id) + "-title\">" + EscapeHtml(caption) +
         " (the figures are in the table below)</title>";
}

// `title` goes in unescaped, so it must be fixed text; the names are escaped by NameHtml. An empty
// list keeps its heading with the count 0 but gets nothing to unfold.
std::string Names(std::string_view title, const std::vector<std::string>& names) {
  std::string html =
      "<div><h3>" + std::string(title) + ": " + GroupedNumber(names.size()) + "</h3>\n";
  if (names.empty()) return html + "</div>\n";
  html += "<details><summary>Their names</summary><ul class=\"names\">";
  for (const std::string& name : names) html += "<li>" + NameHtml(name) + "</li>";
  return html + "</ul></details></div>\n";
}

// A PreviousPlace of 0 means no place in the period before. That is "new", unless `first` says
// that there was no period to compare with; then nothing is shown.
std::string Movement(const TopPlace& place, bool first) {
  if (place.PreviousPlace == 0) {
    return first ? std::string() : "<span class=\"mv up\">new</span>";
  }
  // Place 1 is the best, so a climb makes the number smaller: from 2 to 1 gives 1, a place up.
  const int change = place.PreviousPlace - place.Place;
  if (change == 0) return "<span class=\"mv\">=</span>";
  const std::string by = std::to_string(change > 0 ? change : -change);
  // Screen readers skip the triangle and get the words of the "sr" span in its stead.
  return change > 0 ? "<span class=\"mv up\"><span aria-hidden=\"true\">\xE2\x96\xB2</span>" + by +
                          "<span class=\"sr\"> places up</span></span>"
                    : "<span class=\"mv down\"><span aria-hidden=\"true\">\xE2\x96\xBC</span>" +
                          by + "<span class=\"sr\"> places down</span></span>";
}

std::string Tops(std::string_view id, const Trends& trend) {
  if (trend.Tops.empty()) return {};
  std::string html = "<h3 id=\"" + std::string(id) +
                     "-tops\">Top ten of each period</h3>\n<p class=\"note\">Newest first; "
                     "\xE2\x96\xB2 and \xE2\x96\xBC give the places gained or lost against "
                     "the period before, \xE2\x80\x9cnew\xE2\x80\x9d a poster not in its ten."
                     "</p>\n<div class=\"tops\">\n";
  // The periods are held oldest first and shown newest first. The test comes before the decrement,
  // so the unsigned index ends after 0 without wrapping.
  for (size_t k = trend.Tops.size(); k-- > 0;) {
    const PeriodTop& top = trend.Tops[k];
    html += "<div><h4>" + EscapeHtml(top.Start) + " to " +
            (top.End.empty() ? std::string("now") : EscapeHtml(top.End)) + "</h4><ol>";
    for (const TopPlace& place : top.Places) {
      // The number shown is the entry's own Place and not its position in the list. Index 0 is the
      // oldest period shown, the only one that may lack a period before it.
      html += "<li value=\"" + std::to_string(place.Place) + "\">" + NameHtml(place.Name) + " " +
              Number(place.Messages) + Movement(place, k == 0 && !trend.OldestHasBefore) + "</li>";
    }
    if (top.Places.empty()) html += "<li>no messages</li>";
    html += "</ol></div>\n";
  }
  return html + "</div>\n";
}

std::string Heatmap(std::string_view id, const Trends& trend, std::string_view whose) {
  int64_t largest = 0;
  for (const auto& day : trend.Heat)
    for (int64_t value : day) largest = std::max(largest, value);
  // Without a placed message there is no heatmap, which also keeps `largest` from being a zero
  // divisor below.
  if (largest == 0) return {};
  const std::string caption = "Messages by weekday and hour, " + std::string(whose);
  // The label column and 24 cells fill the width exactly: 40 + 24 * 25 = 640.
  constexpr int kLeft = 40, kCell = 25, kRow = 20, kTop = 16;
  std::string svg = Svg(std::string(id) + "-heat", caption, kTop + 7 * kRow + 2);
  for (int hour = 0; hour < 24; hour += 3) {
    svg += "<text x=\"" + std::to_string(kLeft + hour * kCell + kCell / 2) +
           "\" y=\"11\" text-anchor=\"middle\">" + std::to_string(hour) + "</text>";
  }
  std::string rows;
  for (int day = 0; day < 7; ++day) {
    const int y = kTop + day * kRow;
    svg += "<text x=\"0\" y=\"" + std::to_string(y + 14) + "\">" + std::string(kWeekdays[day]) +
           "</text>";
    rows += "<tr><th scope=\"row\">" + std::string(kWeekdays[day]) + "</th>";
    for (int hour = 0; hour < 24; ++hour) {
      const int64_t value = trend.Heat[static_cast<size_t>(day)][static_cast<size_t>(hour)];
      // The shade is in hundredths of full opacity, at least 8 so that a lone message beside a
      // very busy hour still shows. With 7 as the largest, 2 gives 200 / 7 = 28, written "0.28";
      // the floor of 8 is written "0.08" and the largest "1.00".
      const int64_t shade = value == 0 ? 0 : std::max<int64_t>(8, value * 100 / largest);
      svg +=
          "<rect class=\"" + std::string(value == 0 ? "e" : "b") + "\" x=\"" +
          std::to_string(kLeft + hour * kCell) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
          std::to_string(kCell - 2) + "\" height=\"" + std::to_string(kRow - 2) + "\"" +
          (value == 0 ? ""
                      : " fill-opacity=\"" + std::to_string(shade / 100) + "." +
                            std::to_string(shade % 100 / 10) + std::to_string(shade % 10) + "\"") +
          "/>";
      rows += "<td class=\"n\">" + Number(value) + "</td>";
    }
    rows += "</tr>\n";
  }
  // One heading for the weekday and 24 for the hours, to match the 25 cells of each row.
  std::vector<std::string> headings = {"Day"};
  for (int hour = 0; hour < 24; ++hour) headings.push_back(std::to_string(hour));
  std::string html = "<h3>When people write</h3>\n" + svg + "</svg>\n";
  if (trend.Unplaced > 0) {
    html += "<p class=\"note\">" + Number(trend.Unplaced) +
            " messages without a day or hour are not in the chart.</p>\n";
  }
  // The tabindex lets keyboard users reach the wide table's region and scroll it.
  return html + "<div class=\"table-wrap\" tabindex=\"0\" role=\"region\" aria-label=\"" +
         EscapeHtml(caption) + "\">" +
         Table(std::string(id) + "-hours", caption, headings, rows, "plain heat") + "</div>\n";
}

}  // namespace

// Names and notes are escaped on the way in, so callers pass plain text.
std::string SummaryStrip(const std::vector<StripFigure>& figures) {
  if (figures.empty()) return {};
  std::string html = "<dl class=\"strip\">\n";
  for (const StripFigure& figure : figures) {
    html += "<div><dt>" + EscapeHtml(figure.Name) + "</dt><dd>" + Number(figure.Now) +
            Change(figure.Now, figure.Before, figure.Note) + "</dd></div>\n";
  }
  return html + "</dl>\n";
}

// `labels` needs an entry for each value, and the values must not be negative, as they become
// heights.
std::string ColumnChart(std::string_view id, std::string_view caption,
                        const std::vector<std::string>& labels,
                        const std::vector<int64_t>& values) {
  // Starting at 1 keeps a chart of zeros from dividing by zero; its columns just have no height.
  int64_t largest = 1;
  for (int64_t value : values) largest = std::max(largest, value);
  const size_t count = values.size();
  // Whole units only: 26 values get 640 / 26 = 24 each, and the 16 left over stay blank at the
  // right.
  const int slot = kChartWidth / static_cast<int>(std::max<size_t>(count, 1));
  const int room = kChartHeight - kChartTop - kChartBottom;
  // Rounded up: 26 values give 31 / 6 = 5, so labels stand at 0, 5, 10, 15, 20 and 25. It is 0 for
  // no values, but then the loop that divides by it never runs.
  const size_t every = (count + 5) / 6;  // about six labels, the last always
  std::string svg = Svg(id, caption, kChartHeight);
  svg += "<line x1=\"0\" x2=\"" + std::to_string(kChartWidth) + "\" y1=\"" +
         std::to_string(kChartTop + room) + "\" y2=\"" + std::to_string(kChartTop + room) + "\"/>";
  for (size_t k = 0; k < count; ++k) {
    // Multiplied before dividing, or every column but the largest would come out as 0: 1234 of
    // 1500 gives 1234 * 146 / 1500 = 120. SVG's y grows downwards, so the column starts at the
    // base line less its height.
    const int height = static_cast<int>(values[k] * room / largest);
    const int x = static_cast<int>(k) * slot + slot / 8;
    const int middle = static_cast<int>(k) * slot + slot / 2;
    svg += "<rect class=\"b" + std::string(k + 1 == count ? " now" : "") + "\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(kChartTop + room - height) +
           "\" width=\"" + std::to_string(slot - slot / 4) + "\" height=\"" +
           std::to_string(height) + "\"/>";
    // Figures stand above the columns only while these are wide enough, 53 units each at twelve.
    // The tallest column's figure sits at y 11, inside the top margin.
    if (count <= 12) {
      svg += "<text x=\"" + std::to_string(middle) + "\" y=\"" +
             std::to_string(kChartTop + room - height - 3) + "\" text-anchor=\"middle\">" +
             Number(values[k]) + "</text>";
    }
    if (k % every == 0 || k + 1 == count) {
      svg += "<text x=\"" + std::to_string(middle) + "\" y=\"" + std::to_string(kChartHeight - 5) +
             "\" text-anchor=\"middle\">" + EscapeHtml(labels[k]) + "</text>";
    }
  }
  return svg + "</svg>\n";
}

std::vector<StripFigure> TrendFigures(const Trends& trend) {
  if (trend.Periods.empty()) return {};
  const PeriodTotals& now = trend.Periods.back();
  const bool before = trend.Periods.size() > 1;
  const PeriodTotals& last = before ? trend.Periods[trend.Periods.size() - 2] : now;
  return {{"Messages", now.Messages, before ? last.Messages : -1, {}},
          {"Posters", now.Posters, before ? last.Posters : -1, {}}};
}

std::string TrendSections(const Trends& trend, std::string_view id, std::string_view whose) {
  if (trend.Periods.empty()) return {};
  const std::string key(id);
  std::string html = "<section id=\"" + key + "-trend\">\n<h2>Over time</h2>\n";
  // Messages per period.
  std::vector<std::string> labels;
  std::vector<int64_t> values;
  std::string rows;
  for (const PeriodTotals& period : trend.Periods) {
    // The year and month, "2026-10", are enough under a column; the table has the full dates.
    labels.push_back(period.Start.substr(0, 7));
    values.push_back(period.Messages);
    rows += "<tr><td>" + PeriodText(period) + "</td><td class=\"n\">" + Number(period.Messages) +
            "</td><td class=\"n\">" + Number(period.Posters) + "</td></tr>\n";
  }
  const std::string periods = "Messages per period, " + std::string(whose);
  html += "<h3>Messages per period</h3>\n" +
          ColumnChart(key + "-periods-chart", periods, labels, values) +
          Table(key + "-periods", periods, {"Period", "Messages", "Posters"}, rows);
  // Messages per week.
  if (!trend.Weeks.empty()) {
    // The three are used again, so the periods must be cleared out before the weeks go in.
    labels.clear();
    values.clear();
    rows.clear();
    for (const WeekTotals& week : trend.Weeks) {
      // Drops the year and its hyphen, leaving "12-07". The text must have at least five
      // characters, or substr throws.
      labels.push_back(week.Monday.substr(5));
      values.push_back(week.Messages);
      rows += "<tr><td>" + EscapeHtml(week.Monday) + "</td><td class=\"n\">" +
              Number(week.Messages) + "</td></tr>\n";
    }
    const std::string weeks = "Messages per week, " + std::string(whose);
    html += "<h3>Messages per week</h3>\n" +
            ColumnChart(key + "-weeks-chart", weeks, labels, values) +
            Table(key + "-weeks", weeks, {"Week from Monday", "Messages"}, rows);
  }
  html += "<div class=\"cols\">\n" + Names("New this period", trend.NewPosters) +
          Names("Back from an earlier period", trend.ReturningPosters) +
          Names("Gone quiet since the last period", trend.QuietPosters) + "</div>\n";
  // Either one is an empty text when it has nothing to show, so no bare heading is left behind.
  html += Tops(key, trend) + Heatmap(key, trend, whose);
  return html + "</section>\n";
}

}  // namespace exporter
