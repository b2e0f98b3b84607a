#include "exporter/export/board_reader.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "exporter/export/board_reader_titles.h"
#include "exporter/export/export_fields.h"
#include "exporter/export/export_output.h"
#include "platform/files/dos_files.h"
#include "platform/names/dos_names.h"
#include "platform/stop/dos_errors.h"
#include "platform/stop/error_report.h"
#include "shared/area_list.h"
#include "shared/poster_order.h"
#include "shared/tally_file.h"

namespace exporter {
namespace {

bool PostsAscending(const std::vector<shared::PosterRecord>& posters) {
  return std::is_sorted(posters.begin(), posters.end(),
                        [](const auto& a, const auto& b) { return a.Posts < b.Posts; });
}

// The whole file, as dos::ReadWholeFile reads it (on to its end where it grew since it was
// opened), into room kept from one tally file to the next, which is never cleared first.
std::span<const uint8_t> ReadWhole(dos::File& file) {
  static std::vector<uint8_t> room;
  // One byte more than the file holds shows where it grew.
  const auto size = static_cast<size_t>(std::max<int64_t>(file.Size() - file.Position(), 0));
  if (room.size() < size + 1) room.resize(size + 1);
  size_t got = 0;
  while (size_t more = dos::ReadSome(file, std::span<uint8_t>(room).subspan(got))) {
    got += more;
    if (got == room.size()) room.resize(2 * room.size());
  }
  return std::span<const uint8_t>(room).first(got);
}

}  // namespace

AreaTallies ReadTallyFile(std::string_view dosName, bool records) {
  AreaTallies area;
  std::string found;
  if (!dos::FindFirst(dosName, false, found)) return area;
  dos::File file = dos::OpenReadOnly(dosName);
  const std::span<const uint8_t> all = ReadWhole(file);
  dos::Close(file);
  area.HasTallyFile = true;
  if (all.empty()) return area;
  if (!shared::IsWholeTallyFile(all.size())) {
    dos::FileError(dos::kReadPastEnd, dos::FileFaultOf(dos::HostOperation::Read, file));
  }
  area.PeriodStart = shared::DecodePeriodStart(all);
  if (!records) return area;
  area.Posters =
      shared::DecodeTallyRecords(all.subspan(shared::kPeriodStartSize), shared::kPosterCapacity);
  for (const shared::PosterRecord& poster : area.Posters) area.MessageTotal += poster.Posts;
  return area;
}

void PutInReportOrder(std::vector<shared::PosterRecord>& posters) {
  if (!PostsAscending(posters)) shared::SortPosters(posters);
  std::reverse(posters.begin(), posters.end());
}

namespace {

AreaTallies ReadTallies(const shared::ConfigRecord& config, const AreaTallies& area, bool records) {
  return ReadTallyFile(
      shared::TallyFileName(config.DataPath.View(), shared::FileBaseName(area.Name), ".DAT"),
      records);
}

}  // namespace

void ReadAreaTallies(const shared::ConfigRecord& config, AreaTallies& area, bool reportOrder) {
  AreaTallies read = ReadTallies(config, area, true);
  area.PeriodStart = read.PeriodStart;
  area.HasTallyFile = read.HasTallyFile;
  area.MessageTotal = read.MessageTotal;
  area.Posters = std::move(read.Posters);
  if (reportOrder) PutInReportOrder(area.Posters);
}

BoardTallies ReadBoard(const shared::ConfigRecord& config, int32_t today, bool holdTallies) {
  BoardTallies board;
  board.Config = config;
  board.Today = today;
  board.TalliesHeld = holdTallies;
  StampGenerationTime(board);
  // The area list is read once; its titles come from the same bytes.
  dos::TextReader list = shared::OpenAreaList(config.AreaListPath.View());
  dos::TextReader forTitles = list;
  const std::vector<shared::AreaListItem> items = shared::ReadAreaList(list);
  const std::vector<std::string> titles = ReadAreaTitles(forTitles, items.size());
  const std::vector<std::string> boardNames = ReadBoardNames(config.AreaListPath.View());
  for (size_t k = 0; k < items.size(); ++k) {
    AreaTallies area;
    area.Name = items[k].Name;
    if (holdTallies) {
      ReadAreaTallies(config, area);
    } else {
      const AreaTallies checked = ReadTallies(config, area, false);
      area.PeriodStart = checked.PeriodStart;
      area.HasTallyFile = checked.HasTallyFile;
    }
    const size_t number = items[k].BoardNumber;
    if (number >= 1 && number <= boardNames.size() && !boardNames[number - 1].empty())
      area.Title = boardNames[number - 1];
    else if (k < titles.size() && !titles[k].empty())
      area.Title = ShownListTitle(titles[k]);
    else
      area.Title = area.Name;
    area.BoardNumber = items[k].BoardNumber;
    board.Areas.push_back(std::move(area));
  }
  return board;
}

}  // namespace exporter
