#include "exporter/packet/packet_trends.h"

#include <algorithm>
#include <cstdint>

#include "exporter/export/board_reader_titles.h"
#include "exporter/export/board_trends.h"
#include "platform/host/ascii_case.h"
#include "shared/calendar.h"
#include "shared/poster_record.h"
#include "shared/report_layout.h"
#include "shared/text_layout.h"

namespace exporter {
namespace {

constexpr size_t kWidth = kLongestTrendsLine;
constexpr size_t kListIndent = 2;
// The longest name of a tally record.
constexpr size_t kNameWidth = decltype(shared::PosterRecord::Name)::kSize - 1;

std::string Right(std::string_view text, size_t width) {
  return shared::RightJustify(text, static_cast<int>(width));
}

std::string Left(std::string_view text, size_t width) {
  return shared::LeftJustify(text, static_cast<int>(width));
}

// A line of the box, its text cut to the box and centred in it.
std::string Boxed(std::string_view text) {
  return shared::FramedLine(text.substr(0, kWidth - 2), static_cast<int>(kWidth));
}

std::string Signed(int64_t value) { return (value > 0 ? "+" : "") + std::to_string(value); }

// A period by its dates: "this period, since 2026-12-01", "2026-11-02 to 2026-11-30".
std::string Label(const std::string& start, const std::string& end) {
  return end.empty() ? "this period, since " + start : start + " to " + end;
}

std::string Capitalised(std::string text) {
  if (!text.empty()) text[0] = ascii::Upper(text[0]);
  return text;
}

// The newest period against the one before; `before` is null when there is none.
void AddComparison(std::vector<std::string>& lines, const PeriodTotals& now,
                   const PeriodTotals* before) {
  const std::string newest = Capitalised(Label(now.Start, now.End));
  lines.push_back(before == nullptr
                      ? newest + ", the history's first:"
                      : newest + " against " + Label(before->Start, before->End) + ":");
  lines.push_back(Left("", 16) + Right("Newest", 15) + Right("Before", 16) + Right("Change", 12));
  auto row = [&](const char* what, int64_t PeriodTotals::* figure) {
    const int64_t value = now.*figure;
    std::string line = Left(std::string("  ") + what, 16) + Right(std::to_string(value), 15);
    if (before == nullptr) {
      line += Right("-", 16) + Right("-", 12);
    } else {
      line +=
          Right(std::to_string(before->*figure), 16) + Right(Signed(value - before->*figure), 12);
    }
    lines.push_back(line);
  };
  row("Messages", &PeriodTotals::Messages);
  row("Posters", &PeriodTotals::Posters);
}

// A name as the message shows it: an empty one as the pages show it.
std::string Shown(const std::string& name) { return name.empty() ? "(no name)" : name; }

// `heading`, then the items in columns `width` wide, two blanks between them, as many to a
// line as fit in kWidth characters: a name never shares a line with a piece of another.
void AddList(std::vector<std::string>& lines, const std::string& heading,
             const std::vector<std::string>& items, size_t width) {
  lines.push_back(heading.substr(0, kWidth));
  const std::string indent(kListIndent, ' ');
  if (items.empty()) {
    lines.push_back(indent + "(none)");
    return;
  }
  const size_t perLine = std::max<size_t>(1, (kWidth - kListIndent + 2) / (width + 2));
  for (size_t k = 0; k < items.size(); k += perLine) {
    std::string line = indent;
    for (size_t column = k; column < items.size() && column < k + perLine; ++column)
      line += (column > k ? "  " : "") + Left(Shown(items[column]).substr(0, width), width);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
}

std::string Counted(size_t count, const char* what) {
  return std::string(what) + " (" + std::to_string(count) + ")";
}

// How a place moved against the period before; empty where no period came before.
std::string Movement(const TopPlace& place, bool firstOfHistory) {
  if (firstOfHistory) return "";
  if (place.PreviousPlace == 0) return "new";
  if (place.PreviousPlace == place.Place) return "same";
  const int by = place.PreviousPlace - place.Place;
  return (by > 0 ? "up " : "down ") + std::to_string(by > 0 ? by : -by);
}

void AddTops(std::vector<std::string>& lines, const Trends& trend) {
  const size_t count = trend.Tops.size();
  lines.push_back(
      "The top " + std::to_string(kTopPlaces) + " of " +
      (count == 1 ? "the one period" : "the last " + std::to_string(count) + " periods") +
      ", newest first, against the period before");
  for (size_t k = trend.Tops.size(); k-- > 0;) {
    const PeriodTop& top = trend.Tops[k];
    lines.push_back("");
    lines.push_back("Top " + std::to_string(kTopPlaces) + " of " + Label(top.Start, top.End));
    if (top.Places.empty()) {
      lines.push_back(std::string(kListIndent, ' ') + "(no message)");
      continue;
    }
    lines.push_back("  Place    Messages  " + Left("Name", kNameWidth) + "  Movement");
    for (const TopPlace& place : top.Places) {
      std::string line = Right(std::to_string(place.Place), 7) + "  " +
                         Right(std::to_string(place.Messages), 10) + "  " +
                         Left(Shown(place.Name).substr(0, kNameWidth), kNameWidth) + "  " +
                         Movement(place, k == 0 && !trend.OldestHasBefore);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
  }
}

}  // namespace

bool HasTrends(const BoardTallies& board) {
  return board.HistoryKept && !board.Trend.Board.Periods.empty();
}

std::vector<std::string> TrendsReportLines(const BoardTallies& board) {
  const Trends& trend = board.Trend.Board;
  std::vector<std::string> lines;
  lines.push_back(std::string(kWidth, '*'));
  lines.push_back(Boxed("Trends of " + std::string(board.Config.BoardName.Text())));
  lines.push_back(Boxed("From: " + shared::DateText(board.Config.ReportStart) + " to " +
                        shared::DateText(board.Today)));
  lines.push_back(std::string(kWidth, '~'));
  lines.push_back("");
  const std::vector<PeriodTotals>& periods = trend.Periods;
  AddComparison(lines, periods.back(), periods.size() > 1 ? &periods[periods.size() - 2] : nullptr);
  lines.push_back("");
  if (periods.back().End.empty()) {
    AddList(lines, Counted(trend.NewPosters.size(), "New posters") + ", never seen before:",
            trend.NewPosters, kNameWidth);
    AddList(
        lines,
        Counted(trend.QuietPosters.size(), "Gone quiet") + ", posted last period, not this one:",
        trend.QuietPosters, kNameWidth);
  } else {
    // Right after a /n the history holds no count of the new period yet.
    lines.push_back("New posters and those gone quiet come with the first count of this period.");
  }
  std::vector<std::string> quietAreas;
  for (const std::string& name : board.Trend.QuietAreas)
    for (const AreaTallies& area : board.Areas)
      if (area.Name == name) quietAreas.push_back(area.Title);
  AddList(lines,
          Counted(quietAreas.size(), "Quiet areas") + ", no message for " +
              std::to_string(kQuietAreaPeriods) + " periods:",
          quietAreas, kAreaTitleLength);
  lines.push_back("");
  AddTops(lines, trend);
  return lines;
}

}  // namespace exporter
