// The area poster report: the area's authors, most active first, with their average
// message size and net address, then the area's totals.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/text_file.h"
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

// Takes the report's lines one by one, without their line ends.
using LineSink = std::function<void(std::string_view line)>;

void EmitHeadings(const LineSink& sink, const shared::ConfigRecord& config,
                  const AreaEntry& area, int32_t today) {
  const std::string receivedBy =
      "Messages received by " + config.BoardName.Text() + " " + config.NetAddress.Text();
  const std::string period = shared::DateText(area.PeriodStart) + " - " + shared::DateText(today);
  sink(shared::CharLine('*', kReportWidth));
  sink(FramedLine("Quillmar Poster Record for Area: " + area.Name, kReportWidth));
  sink(FramedLine(receivedBy, kReportWidth));
  sink(FramedLine(period, kReportWidth));
  sink(shared::CharLine('*', kReportWidth));
  sink(kColumnHeadings);
  sink(shared::CharLine('~', kReportWidth));
}

template <size_t N>
std::string_view TextOf(const shared::PascalString<N>& field) {
  return std::string_view(reinterpret_cast<const char*>(field.Chars.data()), field.Size());
}

// Posts, name, average size and address of one record, built in `line`; a record of 0
// posts counts as 1.
void PosterLine(const PosterRecord& record, std::string& line) {
  const uint16_t posts = std::max<uint16_t>(record.Posts, 1);
  uint32_t average = static_cast<uint32_t>(record.TextBlocks) * kBlockCharacters / posts;
  line.clear();
  AppendNumberText(line, posts, 8);
  line += ' ';
  AppendRightJustified(line, TextOf(record.Name), 25);
  line.append(8, ' ');
  AppendNumberText(line, average, 6);
  line.append(9, ' ');
  line.append(TextOf(record.Address));
}

// The whole report; `posters` listed from the end when `fromTheEnd` (the sorted table).
void EmitReport(const LineSink& sink, const shared::ConfigRecord& config, const AreaEntry& area,
                std::span<const PosterRecord> posters, bool fromTheEnd, int32_t today) {
  EmitHeadings(sink, config, area, today);
  if (posters.empty()) return;
  std::string line;
  for (size_t k = 0; k < posters.size(); ++k) {
    PosterLine(posters[fromTheEnd ? posters.size() - 1 - k : k], line);
    sink(line);
  }
  sink("");
  sink("     Total = " + NumberText(area.MessageCount, 0) + "   by " +
       NumberText(area.PosterCount, 0) + " authors.");
}

}  // namespace

namespace {

// The sort's view of the records: their posts and where each one came from, moved about
// in place of the 66-byte records themselves.
struct SortKeys {
  std::vector<uint16_t> Posts;   // by position, from 1
  std::vector<uint16_t> From;    // the record now at each position
};

// Indices are 16-bit signed and every comparison is between unsigned 16-bit posts, as
// the order of equal counts depends on these exact steps.
// The partition never leaves left to right, which SortPosters sized the keys for.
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

}  // namespace

void SortPosters(RunState& state, int16_t left, int16_t right) {
  if (right < left) return;
  SortKeys keys;
  const size_t end = static_cast<size_t>(right) + 1;
  keys.Posts.resize(end);
  keys.From.resize(end);
  for (size_t k = static_cast<size_t>(left); k < end; ++k) {
    keys.Posts[k] = state.Posters[k - 1].Posts;
    keys.From[k] = static_cast<uint16_t>(k);
  }
  SortKeyRange(keys, left, right);
  std::vector<PosterRecord> sorted;
  sorted.reserve(end - static_cast<size_t>(left));
  for (size_t k = static_cast<size_t>(left); k < end; ++k)
    sorted.push_back(state.Posters[keys.From[k] - 1]);
  std::copy(sorted.begin(), sorted.end(), state.Posters.begin() + (left - 1));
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
  for (int16_t k = 1; k <= posterCount; k = static_cast<int16_t>(k + 1)) {
    PosterRecord& record = Poster(state, k);
    if (record.Posts == 0) record.Posts = 1;
  }
  dos::TextWriter out = dos::TextWriter::Create(fileName);
  EmitReport([&out](std::string_view line) { out.WriteLine(line); }, state.Config, area,
             std::span<const PosterRecord>(state.Posters.data(), static_cast<size_t>(posterCount)),
             /*fromTheEnd=*/true, shared::TodayDayNumber());
  out.CloseDeferred();
}

std::vector<std::string> AreaReportLines(const shared::ConfigRecord& config,
                                         const AreaEntry& area,
                                         std::span<const PosterRecord> posters, int32_t today) {
  std::vector<std::string> lines;
  lines.reserve(posters.size() + 10);
  EmitReport([&lines](std::string_view line) { lines.emplace_back(line); }, config, area,
             posters, /*fromTheEnd=*/false, today);
  return lines;
}

}  // namespace reporter
