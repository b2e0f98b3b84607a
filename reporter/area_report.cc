// The area poster report: the area's authors, most active first, with their average
// message size and net address, then the area's totals.
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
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

void WriteHeadings(std::string& out, const RunState& state, const AreaEntry& area) {
  const shared::ConfigRecord& config = state.Config;
  const std::string receivedBy =
      "Messages received by " + config.BoardName.Text() + " " + config.NetAddress.Text();
  const std::string period =
      shared::DateText(area.PeriodStart) + " - " + shared::DateText(shared::TodayDayNumber());
  AddLine(out, shared::CharLine('*', kReportWidth));
  AddLine(out, FramedLine("Quillmar Poster Record for Area: " + area.Name, kReportWidth));
  AddLine(out, FramedLine(receivedBy, kReportWidth));
  AddLine(out, FramedLine(period, kReportWidth));
  AddLine(out, shared::CharLine('*', kReportWidth));
  AddLine(out, kColumnHeadings);
  AddLine(out, shared::CharLine('~', kReportWidth));
}

size_t DigitCount(uint32_t value) {
  size_t count = 1;
  for (; value >= 10000; value /= 10000) count += 4;
  return count + (value >= 10) + (value >= 100) + (value >= 1000);
}

// `value` in decimal with blanks in front up to `width` (at most 8), never cut, from
// `at` on; returns the end.
char* PutNumber(char* at, uint32_t value, size_t width) {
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

// Posts, name, average size and address of one record, at the end of `out`. A record
// of 0 posts keeps 1.
void AddPosterLine(std::string& out, PosterRecord& record) {
  if (record.Posts == 0) record.Posts = 1;
  uint32_t average = static_cast<uint32_t>(record.TextBlocks) * kBlockCharacters / record.Posts;
  // The fields are copied whole and the blanks in fixed runs; what runs past the
  // line's end is never appended. Long enough for the widest line and those runs.
  char line[160];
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
  out.append(line, static_cast<size_t>(at - line));
}

}  // namespace

namespace {

// The sort's view of the records: their posts and where each one came from, moved about
// in place of the 66-byte records themselves; by position, from 1.
struct SortKeys {
  std::array<uint16_t, kPosterCapacity + 1> Posts;
  std::array<uint16_t, kPosterCapacity + 1> From;   // the record now at each position
};

// Indices are 16-bit signed and every comparison is between unsigned 16-bit posts, as
// the order of equal counts depends on these exact steps.
// The partition never leaves left to right.
void SortKeyRange(SortKeys& keys, int16_t left, int16_t right) {
  uint16_t* posts = keys.Posts.data();
  uint16_t* from = keys.From.data();
  int16_t i = left;
  int16_t j = right;
  const uint16_t x = posts[(left + right) / 2];
  do {
    while (posts[i] < x) i = static_cast<int16_t>(i + 1);
    while (x < posts[j]) j = static_cast<int16_t>(j - 1);
    if (i <= j) {
      std::swap(posts[i], posts[j]);
      std::swap(from[i], from[j]);
      i = static_cast<int16_t>(i + 1);
      j = static_cast<int16_t>(j - 1);
    }
  } while (i <= j);
  if (left < j) SortKeyRange(keys, left, j);
  if (i < right) SortKeyRange(keys, i, right);
}

// Puts the record that came from From[k] at position k, for k from left to right, by
// following each cycle of the order once: every record moves once, through one spare.
void ApplyOrder(RunState& state, SortKeys& keys, size_t left, size_t end) {
  for (size_t start = left; start < end; ++start) {
    if (keys.From[start] == start) continue;
    const PosterRecord spare = state.Posters[start - 1];
    size_t at = start;
    while (keys.From[at] != start) {
      const size_t from = keys.From[at];
      state.Posters[at - 1] = state.Posters[from - 1];
      keys.From[at] = static_cast<uint16_t>(at);
      at = from;
    }
    state.Posters[at - 1] = spare;
    keys.From[at] = static_cast<uint16_t>(at);
  }
}

}  // namespace

void SortPosters(RunState& state, int16_t left, int16_t right) {
  if (right < left) return;
  const size_t end = static_cast<size_t>(right) + 1;
  if (end > kPosterCapacity + 1 || end > state.Posters.size() + 1) return;
  SortKeys keys;
  for (size_t k = static_cast<size_t>(left); k < end; ++k) {
    keys.Posts[k] = state.Posters[k - 1].Posts;
    keys.From[k] = static_cast<uint16_t>(k);
  }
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
  // The whole report is built in the run's report buffer, kept for the next area.
  std::string& out = state.ReportText;
  out.clear();
  WriteHeadings(out, state, area);
  if (posterCount > 0) {
    for (int16_t k = posterCount; k >= 1; k = static_cast<int16_t>(k - 1))
      AddPosterLine(out, Poster(state, k));
    AddLine(out, {});
    AddLine(out, "     Total = " + NumberText(area.MessageCount, 0) + "   by " +
                     NumberText(area.PosterCount, 0) + " authors.");
  }
  dos::File file = dos::Create(fileName);
  dos::Write(file, std::span(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
  dos::CloseDeferred(file);
}

}  // namespace reporter
