#include "exporter/board_reader.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "exporter/export_output.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/error_report.h"
#include "reporter/area_report.h"
#include "reporter/read_area_list.h"
#include "reporter/tables.h"
#include "reporter/tally_files.h"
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
  size_t count = std::min<size_t>(records.size() / reporter::kPosterRecordSize,
                                  reporter::kPosterCapacity);
  posters.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    posters.push_back(reporter::DecodePosterRecord(
        records.subspan(k * reporter::kPosterRecordSize)
            .first<reporter::kPosterRecordSize>()));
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

AreaTallies ReadTallyFile(std::string_view dosName, int32_t today) {
  AreaTallies area;
  area.PeriodStart = today;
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
  reporter::RunState run;
  run.Config = config;
  run.ReportPeriodStart = config.ReportStart;
  reporter::ReadAreaList(run);
  for (int number = 1; number <= reporter::kAreaCount; ++number) {
    run.CurrentArea = number;
    const reporter::AreaEntry& entry = reporter::CurrentAreaEntry(run);
    if (entry.Name.empty()) continue;
    reporter::FormFileBaseName(run);
    AreaTallies area = ReadTallyFile(reporter::TallyFileName(run, ".DAT"), today);
    area.Name = entry.Name;
    area.BoardNumber = entry.BoardNumber;
    PutInReportOrder(area.Posters);
    board.Areas.push_back(std::move(area));
  }
  return board;
}

}  // namespace exporter
