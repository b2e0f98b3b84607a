// The area poster report: the area's authors, most active first, with their average
// message size and net address, then the area's totals.
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/dos_files.h"
#include "platform/replacements.h"
#include "reporter/area_report.h"
#include "reporter/report_layout.h"
#include "shared/calendar.h"
#include "shared/configured_folders.h"
#include "shared/text_layout.h"

namespace reporter {
namespace {

constexpr int kReportWidth = 69;
constexpr int kProgressRow = 17;
// One full text block holds this many characters of text.
constexpr uint32_t kBlockCharacters = 255;
constexpr char kColumnHeadings[] =
    "     Posts                Name           Average Size      Address";

PosterRecord& Poster(RunState& state, int16_t number) {
  return state.Posters[static_cast<size_t>(number - 1)];
}

// One line of the report, ended by CR LF, at the end of `out`.
void AddLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

void WriteHeadings(std::string& out, const shared::ConfigRecord& config, const AreaEntry& area,
                   int32_t today) {
  const std::string receivedBy =
      "Messages received by " + config.BoardName.Text() + " " + config.NetAddress.Text();
  const std::string period = shared::DateText(area.PeriodStart) + " - " + shared::DateText(today);
  AddLine(out, shared::CharLine('*', kReportWidth));
  AddLine(out, FramedLine("Quillmar Poster Record for Area: " + area.Name, kReportWidth));
  AddLine(out, FramedLine(receivedBy, kReportWidth));
  AddLine(out, FramedLine(period, kReportWidth));
  AddLine(out, shared::CharLine('*', kReportWidth));
  AddLine(out, kColumnHeadings);
  AddLine(out, shared::CharLine('~', kReportWidth));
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

// The report: its headings, the poster lines of records `count` down to 1 and the
// totals, built in the run's report buffer, which grows to the largest report of the run
// and is kept for the next area; returns the report's bytes.
std::span<const uint8_t> BuildReport(RunState& state, const std::string& headings,
                                     int16_t count, const std::string& totals) {
  std::vector<char>& buffer = state.ReportBytes;
  const size_t room =
      headings.size() + static_cast<size_t>(count) * kPosterLineRoom + totals.size();
  if (buffer.size() < room) buffer.resize(room);
  char* at = std::copy(headings.begin(), headings.end(), buffer.data());
  for (int16_t k = count; k >= 1; k = static_cast<int16_t>(k - 1))
    at = PutPosterLine(at, Poster(state, k));
  at = std::copy(totals.begin(), totals.end(), at);
  return std::span(reinterpret_cast<const uint8_t*>(buffer.data()),
                   static_cast<size_t>(at - buffer.data()));
}

}  // namespace

namespace {

// The sort's view of the records: by position, from 1, the record's posts in the high
// half and the number of the record now at that position in the low half, moved about
// in place of the 66-byte records themselves.
using SortKeys = std::array<uint32_t, kPosterCapacity + 1>;

// The exact quicksort on the posts alone (the low halves never decide a comparison): the
// order of equal counts depends on these exact steps. Positions stay within 0 to 1025,
// so the 16-bit indices of the steps never wrap. The partition never leaves left to
// right.
void SortKeyRange(SortKeys& keys, int left, int right) {
  uint32_t* key = keys.data();
  int i = left;
  int j = right;
  const uint32_t below = key[(left + right) / 2] & 0xFFFF0000u;   // posts < x
  const uint32_t above = below | 0xFFFFu;                        // posts > x
  do {
    while (key[i] < below) ++i;
    while (key[j] > above) --j;
    if (i <= j) {
      std::swap(key[i], key[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (left < j) SortKeyRange(keys, left, j);
  if (i < right) SortKeyRange(keys, i, right);
}

uint16_t FromOf(const SortKeys& keys, size_t position) {
  return static_cast<uint16_t>(keys[position] & 0xFFFFu);
}

// Puts the record that came from From[k] at position k, for k from left to right, by
// following each cycle of the order once: every record moves once, through one spare.
void ApplyOrder(RunState& state, SortKeys& keys, size_t left, size_t end) {
  PosterRecord* records = state.Posters.data();   // record n at [n - 1]
  for (size_t start = left; start < end; ++start) {
    if (FromOf(keys, start) == start) continue;
    const PosterRecord spare = records[start - 1];
    size_t at = start;
    while (FromOf(keys, at) != start) {
      const size_t from = FromOf(keys, at);
      records[at - 1] = records[from - 1];
      keys[at] = static_cast<uint32_t>(at);
      at = from;
    }
    records[at - 1] = spare;
    keys[at] = static_cast<uint32_t>(at);
  }
}

}  // namespace

void SortPosters(RunState& state, int16_t left, int16_t right) {
  if (right < left) return;
  const size_t end = static_cast<size_t>(right) + 1;
  if (end > kPosterCapacity + 1 || end > state.Posters.size() + 1) return;
  SortKeys keys;
  for (size_t k = static_cast<size_t>(left); k < end; ++k)
    keys[k] = static_cast<uint32_t>(state.Posters[k - 1].Posts) << 16 | static_cast<uint32_t>(k);
  SortKeyRange(keys, left, right);
  ApplyOrder(state, keys, static_cast<size_t>(left), end);
}

void WriteAreaReport(RunState& state) {
  AreaEntry& area = CurrentAreaEntry(state);
  std::string fileName = shared::FileInDirectory(state.Config.AreaReportPath.Text(),
                                                 "\\" + state.FileBaseName + ".rpt");
  con::GotoXY(1, kProgressRow);
  con::ClrEol();
  con::Write("Writing report for " + area.Name);

  // Never beyond the records that exist, whatever the entry's count says.
  int16_t posterCount = static_cast<int16_t>(
      std::min<size_t>(area.PosterCount, std::min<size_t>(state.Posters.size(), kPosterCapacity)));
  SortPosters(state, 1, posterCount);
  std::string headings;
  WriteHeadings(headings, state.Config, area, shared::TodayDayNumber());
  std::string totals;
  if (posterCount > 0) WriteTotals(totals, area);
  const std::span<const uint8_t> report =
      BuildReport(state, headings, std::max<int16_t>(posterCount, 0), totals);
  dos::File file = dos::Create(fileName);
  dos::Write(file, report);
  dos::CloseDeferred(file);
}

std::vector<std::string> AreaReportLines(const shared::ConfigRecord& config,
                                         const AreaEntry& area,
                                         std::span<const PosterRecord> posters, int32_t today) {
  std::string text;
  WriteHeadings(text, config, area, today);
  if (!posters.empty()) {
    std::array<char, kPosterLineRoom> line;
    for (PosterRecord record : posters) {
      const char* end = PutPosterLine(line.data(), record);
      text.append(line.data(), static_cast<size_t>(end - line.data()));
    }
    WriteTotals(text, area);
  }
  std::vector<std::string> lines;
  lines.reserve(posters.size() + 10);
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.emplace_back(text, start, end - start);
    start = end + 2;
  }
  return lines;
}

}  // namespace reporter
