// The area poster report: the area's authors, most active first, with their average
// message size and net address, then the area's totals.
#include "shared/area_report_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "shared/calendar.h"
#include "shared/report_layout.h"
#include "shared/text_layout.h"

namespace shared {
namespace {

constexpr int kReportWidth = 69;
// One full text block holds this many characters of text.
constexpr uint32_t kBlockCharacters = 255;
constexpr char kColumnHeadings[] =
    "     Posts                Name           Average Size      Address";

// One line of the report, ended by CR LF, at the end of `out`.
void AddLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

void WriteHeadings(std::string& out, const ConfigRecord& config, const AreaEntry& area,
                   int32_t today) {
  const std::string receivedBy =
      "Messages received by " + config.BoardName.Text() + " " + config.NetAddress.Text();
  const std::string period = DateText(area.PeriodStart) + " - " + DateText(today);
  AddLine(out, CharLine('*', kReportWidth));
  AddLine(out, FramedLine("Quillmar Poster Record for Area: " + area.Name, kReportWidth));
  AddLine(out, FramedLine(receivedBy, kReportWidth));
  AddLine(out, FramedLine(period, kReportWidth));
  AddLine(out, CharLine('*', kReportWidth));
  AddLine(out, kColumnHeadings);
  AddLine(out, CharLine('~', kReportWidth));
}

// The empty line and the area's totals that end a report with posters.
void WriteTotals(std::string& out, const AreaEntry& area) {
  AddLine(out, {});
  AddLine(out, "     Total = " + NumberText(area.MessageCount, 0) + "   by " +
                   NumberText(area.PosterCount, 0) + " authors.");
}

size_t DigitCount(uint32_t value) {
  size_t count = 1;
  for (; value >= 10000; value /= 10000) count += 4;
  return count + (value >= 10) + (value >= 100) + (value >= 1000);
}

// `value` in decimal with blanks in front up to `width` (at most 8), never cut, from
// `at` on; returns the end.
[[gnu::always_inline]] inline char* PutNumber(char* at, uint32_t value, size_t width) {
  // "00" to "99", two digits at a time.
  static constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t k = 0; k < 100; ++k) {
      pairs[2 * k] = static_cast<char>('0' + k / 10);
      pairs[2 * k + 1] = static_cast<char>('0' + k % 10);
    }
    return pairs;
  }();
  const size_t count = DigitCount(value);
  std::memset(at, ' ', 8);
  if (count < width) at += width - count;
  char* const end = at + count;
  char* digit = end;
  for (; value >= 100; value /= 100) {
    digit -= 2;
    std::memcpy(digit, &kPairs[2 * (value % 100)], 2);
  }
  if (value >= 10) {
    std::memcpy(digit - 2, &kPairs[2 * value], 2);
  } else {
    digit[-1] = static_cast<char>('0' + value);
  }
  return end;
}

// Room for one poster line: the widest line, 8 + 1 + 35 + 8 + 8 + 9 + 25 characters and
// CR LF, and what the fixed runs below may write past its end.
constexpr size_t kPosterLineRoom = 160;

// Posts, name, average size and address of one record, from `line` on; returns the
// line's end. The fields are copied whole and the blanks in fixed runs: what runs past
// the end is overwritten by the next line or never written out. A record of 0 posts
// keeps 1.
char* PutPosterLine(char* line, PosterRecord& record) {
  if (record.Posts == 0) record.Posts = 1;
  uint32_t average = static_cast<uint32_t>(record.TextBlocks) * kBlockCharacters / record.Posts;
  const size_t nameSize = record.Name.Size();
  char* at = PutNumber(line, record.Posts, 8);
  *at++ = ' ';
  std::memset(at, ' ', 25);
  if (nameSize < 25) at += 25 - nameSize;
  std::memcpy(at, record.Name.Chars.data(), record.Name.Chars.size());
  at += nameSize;
  std::memset(at, ' ', 8);
  at = PutNumber(at + 8, average, 6);
  std::memset(at, ' ', 9);
  at += 9;
  std::memcpy(at, record.Address.Chars.data(), record.Address.Chars.size());
  at += record.Address.Size();
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

}  // namespace

std::span<const uint8_t> BuildAreaReport(std::vector<char>& buffer, const ConfigRecord& config,
                                         const AreaEntry& area, int32_t today,
                                         std::span<PosterRecord> posters) {
  std::string headings;
  WriteHeadings(headings, config, area, today);
  std::string totals;
  if (!posters.empty()) WriteTotals(totals, area);
  const size_t room = headings.size() + posters.size() * kPosterLineRoom + totals.size();
  if (buffer.size() < room) buffer.resize(room);
  char* at = std::copy(headings.begin(), headings.end(), buffer.data());
  for (auto record = posters.rbegin(); record != posters.rend(); ++record)
    at = PutPosterLine(at, *record);
  at = std::copy(totals.begin(), totals.end(), at);
  return std::span(reinterpret_cast<const uint8_t*>(buffer.data()),
                   static_cast<size_t>(at - buffer.data()));
}

std::vector<std::string> AreaReportLines(const ConfigRecord& config, const AreaEntry& area,
                                         std::span<const PosterRecord> posters, int32_t today) {
  std::vector<PosterRecord> fromTheEnd(posters.rbegin(), posters.rend());
  std::vector<char> buffer;
  const std::span<const uint8_t> report = BuildAreaReport(buffer, config, area, today, fromTheEnd);
  const std::string_view text(reinterpret_cast<const char*>(report.data()), report.size());
  std::vector<std::string> lines;
  lines.reserve(posters.size() + 10);
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace shared
