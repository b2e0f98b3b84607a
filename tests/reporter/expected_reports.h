// The reports the end-to-end tests expect, and readers of written reports.
//
// The expected reports are literal files under tests/fixtures/expected-reports, byte for
// byte as KORVANEX must write them (CR LF and all; git leaves them as they are). A report's
// end date is the day of the run: the files hold "Www, Mmm DD, YYYY" in its place, and each
// becomes today's date text. Boards too large to spell out are checked through the readers
// instead, which take a report apart by its columns; nothing here lays a report out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shared/calendar.h"
#include "tests/support/file_reads.h"

namespace expected {

inline constexpr std::string_view kTodayMark = "Www, Mmm DD, YYYY";

// The expected report file `name`, today's date put in.
inline std::string Report(std::string_view name) {
  std::string text = suite_test::FileText(std::filesystem::path(SUITE_SOURCE_DIR) / "tests" /
                                          "fixtures" / "expected-reports" / name);
  const std::string today = shared::DateText(shared::TodayDayNumber());
  for (size_t at = text.find(kTodayMark); at != std::string::npos; at = text.find(kTodayMark))
    text.replace(at, kTodayMark.size(), today);
  return text;
}

// The lines of a DOS text, each of which must end with CR LF; nullopt if one does not.
inline std::optional<std::vector<std::string>> DosLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    if (end == std::string_view::npos ||
        text.substr(0, end).find_first_of("\r\n") != std::string_view::npos)
      return std::nullopt;
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

// The text of a field of `width` columns at `column` when it is right-aligned there
// (blanks, then text without a trailing blank); nullopt otherwise.
inline std::optional<std::string> RightField(const std::string& line, size_t column, size_t width) {
  if (line.size() < column + width) return std::nullopt;
  const std::string field = line.substr(column, width);
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos || field.back() == ' ') return std::nullopt;
  return field.substr(first);
}

// The text framed as "*" + text centred in `width` + "*" (an odd blank goes to the right).
inline std::optional<std::string> FramedText(const std::string& line, size_t width) {
  if (line.size() != width + 2 || line.front() != '*' || line.back() != '*') return std::nullopt;
  const std::string inner = line.substr(1, width);
  const size_t first = inner.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const size_t length = inner.find_last_not_of(' ') + 1 - first;
  if (first != (width - length) / 2) return std::nullopt;
  return inner.substr(first, length);
}

// An area report taken apart: the three heading texts, the poster rows, the total line.
struct AreaReportRow {
  uint32_t Posts = 0;
  std::string Name;
  uint32_t AverageSize = 0;
  std::string Address;
  bool operator==(const AreaReportRow&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const AreaReportRow& row) {
  return out << row.Posts << " \"" << row.Name << "\" " << row.AverageSize << " \"" << row.Address
             << "\"";
}
struct AreaReportParts {
  std::vector<std::string> Headings;
  std::vector<AreaReportRow> Rows;
  std::string TotalLine;
};

// A poster row: the posts right-aligned in 8 columns, a blank, the name right-aligned in
// 25 (a longer name takes the columns it needs), 8 blanks, the average size right-aligned
// in 6, 9 blanks and the address (which holds no blank).
inline std::optional<AreaReportRow> ReadAreaReportRow(const std::string& row) {
  const size_t lastBlank = row.find_last_of(' ');
  if (lastBlank == std::string::npos || row.size() < 9 + 25 + 23) return std::nullopt;
  const std::string address = row.substr(lastBlank + 1);
  const size_t nameEnd = row.size() - address.size() - 23;
  if (nameEnd < 9 + 25) return std::nullopt;
  const auto posts = RightField(row, 0, 8);
  const auto name = RightField(row, 9, nameEnd - 9);
  const auto average = RightField(row, nameEnd + 8, 6);
  if (!posts || !name || !average || row[8] != ' ' || (nameEnd - 9 > 25 && row[9] == ' ') ||
      row.substr(nameEnd, 8) != std::string(8, ' ') ||
      row.substr(nameEnd + 14, 9) != std::string(9, ' '))
    return std::nullopt;
  return AreaReportRow{static_cast<uint32_t>(std::stoul(*posts)), *name,
                       static_cast<uint32_t>(std::stoul(*average)), address};
}

// nullopt when any line is not where and as an area report has it.
inline std::optional<AreaReportParts> ReadAreaReport(std::string_view text) {
  const auto lines = DosLines(text);
  if (!lines || lines->size() < 9) return std::nullopt;
  const std::vector<std::string>& l = *lines;
  const std::string stars(69, '*');
  if (l[0] != stars || l[4] != stars ||
      l[5] != "     Posts                Name           Average Size      Address" ||
      l[6] != std::string(69, '~') || !l[l.size() - 2].empty())
    return std::nullopt;
  AreaReportParts parts;
  for (size_t k = 1; k <= 3; ++k) {
    const auto heading = FramedText(l[k], 67);
    if (!heading) return std::nullopt;
    parts.Headings.push_back(*heading);
  }
  for (size_t k = 7; k + 2 < l.size(); ++k) {
    const auto row = ReadAreaReportRow(l[k]);
    if (!row) return std::nullopt;
    parts.Rows.push_back(*row);
  }
  parts.TotalLine = l.back();
  return parts;
}

// A summary's area lines (name -> messages and authors) and its total; nullopt when a line
// is not where and as a summary has it.
struct SummaryParts {
  std::map<std::string, std::pair<uint32_t, uint32_t>> Areas;
  uint32_t Total = 0;
};

inline std::optional<SummaryParts> ReadSummary(std::string_view text) {
  const auto lines = DosLines(text);
  if (!lines || lines->size() < 10) return std::nullopt;
  const std::vector<std::string>& l = *lines;
  if (l[0] != std::string(80, '*') || l[4] != std::string(80, '~') || !l[5].empty() ||
      l.back() != std::string(80, '*') ||
      l[l.size() - 3] != std::string(26, ' ') + std::string(14, '-'))
    return std::nullopt;
  SummaryParts parts;
  for (size_t k = 6; k + 3 < l.size(); ++k) {
    // The name left-aligned in 15 columns (a longer one takes the columns it needs).
    const std::string& line = l[k];
    const size_t at = line.find("  ------  ");
    if (at == std::string::npos || at < 15 || (at > 15 && line[at - 1] == ' ')) return std::nullopt;
    const auto messages = RightField(line, at + 10, 8), authors = RightField(line, at + 31, 5);
    if (!messages || !authors || line.substr(at + 18, 13) != " Messages by " ||
        line.substr(at + 36) != " authors.")
      return std::nullopt;
    std::string name = line.substr(0, at);
    name.erase(name.find_last_not_of(' ') + 1);
    parts.Areas[name] = {static_cast<uint32_t>(std::stoul(*messages)),
                         static_cast<uint32_t>(std::stoul(*authors))};
  }
  const std::string& total = l[l.size() - 2];
  const auto number = RightField(total, 0, 33);
  if (!number || total.substr(33) != " Total.") return std::nullopt;
  parts.Total = static_cast<uint32_t>(std::stoul(*number));
  return parts;
}

}  // namespace expected
