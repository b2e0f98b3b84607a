// KORVANEX's run state: one record owned by main and passed by reference to every
// operation, so that tests can build and inspect it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "history/run_log.h"
#include "reporter/author_index.h"
#include "shared/area_entry.h"
#include "shared/config_record.h"
#include "shared/poster_record.h"

namespace reporter {

using shared::AreaEntry;
using shared::kAreaCount;
using shared::kPosterCapacity;
using shared::kPosterRecordSize;
using shared::PosterRecord;

// What a run did, for the closing line of its log.
struct RunOutcome {
  int64_t NewMessages = 0;  // counted this run, over every area
  int AreasScanned = 0;
  int AreaReports = 0;       // written besides SUMMARY.RPT
  uint16_t PointerFrom = 0;  // the scan pointer loaded, and the one stored
  uint16_t PointerTo = 0;
};

struct RunState {
  shared::ConfigRecord Config;
  bool NewPeriod = false;         // /n
  bool WriteReports = false;      // /r
  bool LocalPostersOnly = false;  // /l
  int32_t ReportPeriodStart = 0;
  uint16_t RunMessageTotal = 0;  // wraps
  int32_t StartTime = 0;
  int32_t EndTime = 0;
  uint8_t SavedTextAttr = 0x07;

  // Entries 1 to 200 live at [0] to [199].
  std::array<AreaEntry, kAreaCount> Areas;
  int CurrentArea = 0;       // 1 to 200
  std::string FileBaseName;  // of the current area
  // Records 1 to 1024 live at [0] to [1023]; obtained once per run.
  std::vector<PosterRecord> Posters;
  // Records from here on are empty since the table was last cleared.
  uint16_t PostersUsed = kPosterCapacity;
  // The current area's records by author, refilled at the start of each area's scan.
  AuthorIndex Authors;
  // The authors' names of the current scan's messages, when the index is built for them.
  std::vector<std::string_view> ScanAuthors;
  // The poster row shows the full table's count: a newcomer of this scan found the table
  // full, so the later ones leave the row as it is (it would read the same).
  bool FullCountShown = false;
  // The bytes of a tally file being read or written, kept for the next area.
  std::vector<uint8_t> RecordBytes;
  // The bytes of the area report being written, kept for the next area.
  std::vector<char> ReportBytes;
  uint16_t ScanPointer = 0;
  RunOutcome Outcome;
  // The run in the board's history, korvan.db.
  std::unique_ptr<history::RunLog> History = std::make_unique<history::RunLog>();
};

AreaEntry& CurrentAreaEntry(RunState& state);
const AreaEntry& CurrentAreaEntry(const RunState& state);

}  // namespace reporter
