#include "exporter/board_reader.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "exporter/board_reader_titles.h"
#include "exporter/export_fields.h"
#include "exporter/export_output.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/error_report.h"
#include "reporter/area_report.h"
#include "reporter/tables.h"
#include "reporter/tally_files.h"
#include "shared/area_list.h"
#include "shared/coding.h"
#include "shared/config_file.h"

namespace exporter {
namespace {

constexpr int kConfigMissingExitCode = 5;
constexpr int kConfigTooShortExitCode = 10;
constexpr size_t kPeriodStartSize = 4;

// The configuration stop: its line, then the report that names korvanex.cfg.
[[noreturn]] void StopWith(std::string_view line, int exitCode, const std::string& report) {
  WriteMessageLine("");
  WriteMessageLine(line);
  dos::Exit(exitCode, report);
}

bool PostsAscending(const std::vector<reporter::PosterRecord>& posters) {
  return std::is_sorted(posters.begin(), posters.end(),
                        [](const auto& a, const auto& b) { return a.Posts < b.Posts; });
}

std::vector<reporter::PosterRecord> DecodePosters(std::span<const uint8_t> records) {
  std::vector<reporter::PosterRecord> posters;
  size_t count =
      std::min<size_t>(records.size() / reporter::kPosterRecordSize, reporter::kPosterCapacity);
  posters.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    posters.push_back(reporter::DecodePosterRecord(
        records.subspan(k * reporter::kPosterRecordSize).first<reporter::kPosterRecordSize>()));
  }
  return posters;
}

}  // namespace

shared::ConfigRecord LoadConfiguration() {
  shared::ConfigRecord record;
  switch (shared::ReadConfigFile(record)) {
    case shared::ConfigReadResult::Ok:
      return record;
    case shared::ConfigReadResult::Missing:
      StopWith("KORVANEX.CFG Not found, exiting errorlevel 5", kConfigMissingExitCode,
               shared::MissingConfigReport());
    case shared::ConfigReadResult::TooShort:
      break;
  }
  StopWith("Configuration Incorrect, exiting errorlevel 10", kConfigTooShortExitCode,
           shared::ShortConfigReport());
}

AreaTallies ReadTallyFile(std::string_view dosName) {
  AreaTallies area;
  std::string found;
  if (!dos::FindFirst(dosName, false, found)) return area;
  dos::File file = dos::OpenReadOnly(dosName);
  const std::vector<uint8_t> bytes = dos::ReadWholeFile(file);
  dos::Close(file);
  area.HasTallyFile = true;
  if (bytes.empty()) return area;
  const std::span<const uint8_t> all(bytes);
  if (bytes.size() < kPeriodStartSize ||
      (bytes.size() - kPeriodStartSize) % reporter::kPosterRecordSize != 0) {
    dos::FileError(dos::kReadPastEnd, dos::FileFaultOf(dos::HostOperation::Read, file));
  }
  area.PeriodStart = shared::ReadSigned32(all, 0);
  area.Posters = DecodePosters(all.subspan(kPeriodStartSize));
  for (const reporter::PosterRecord& poster : area.Posters) area.MessageTotal += poster.Posts;
  return area;
}

void PutInReportOrder(std::vector<reporter::PosterRecord>& posters) {
  if (!PostsAscending(posters)) {
    reporter::RunState table;
    table.Posters = std::move(posters);
    reporter::SortPosters(table, 1, static_cast<int16_t>(table.Posters.size()));
    posters = std::move(table.Posters);
  }
  std::reverse(posters.begin(), posters.end());
}

BoardTallies ReadBoard(const shared::ConfigRecord& config, int32_t today) {
  BoardTallies board;
  board.Config = config;
  board.Today = today;
  StampGenerationTime(board);
  reporter::RunState run;
  run.Config = config;
  // The area list is read once; its titles come from the same bytes.
  dos::TextReader list =
      dos::TextReader::Open(shared::AreaListFileName(config.AreaListPath.Text()));
  dos::TextReader forTitles = list;
  const std::vector<shared::AreaListItem> items =
      shared::ParseAreaList(list, static_cast<size_t>(reporter::kAreaCount));
  const std::vector<std::string> titles = ReadAreaTitles(forTitles, items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    run.FileBaseName = reporter::FileBaseName(items[k].Name);
    AreaTallies area = ReadTallyFile(reporter::TallyFileName(run, ".DAT"));
    area.Name = items[k].Name;
    area.Title = k < titles.size() && !titles[k].empty() ? titles[k] : area.Name;
    area.BoardNumber = items[k].BoardNumber;
    PutInReportOrder(area.Posters);
    board.Areas.push_back(std::move(area));
  }
  return board;
}

}  // namespace exporter
