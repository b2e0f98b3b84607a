// Helpers for KORVANEX's unit tests: a scratch folder that is the current directory for
// the length of a test, and a run state set up as the run driver sets it up.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/dos.h"
#include "reporter/reporter_state.h"
#include "reporter/tables.h"
#include "shared/config_record.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/scratch_folder.h"

namespace reporter::testing {

class ScratchRun {
 public:
  explicit ScratchRun(std::string_view name)
      : Path(suite_test::MakeScratchFolder(name)), Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(Path);
    std::filesystem::create_directories(Path / "msgbase");
    std::filesystem::create_directories(Path / "data");
    std::filesystem::create_directories(Path / "lists");
    std::filesystem::create_directories(Path / "reports");
  }
  ~ScratchRun() {
    dos::DiscardReplacements();
    std::filesystem::current_path(Previous);
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  ScratchRun(const ScratchRun&) = delete;
  ScratchRun& operator=(const ScratchRun&) = delete;

  std::filesystem::path Path;
  std::filesystem::path Previous;
};

// A run state with the tables set up, the console in memory, and `config` as read.
inline RunState MakeState(const shared::ConfigRecord& config = fixture::TestConfig()) {
  con::StartMemory();
  RunState state;
  InitialiseTables(state);
  state.Config = config;
  state.ReportPeriodStart = config.ReportStart;
  return state;
}

// Makes area entry `number` the current area with this name and board.
inline AreaEntry& SetCurrentArea(RunState& state, int number, std::string_view name,
                                 uint16_t board) {
  state.CurrentArea = number;
  AreaEntry& area = CurrentAreaEntry(state);
  area.Name = std::string(name);
  area.BoardNumber = board;
  area.PeriodStart = state.ReportPeriodStart;
  state.FileBaseName = FileBaseName(area.Name);
  return area;
}

inline std::string Blanks(size_t n) { return std::string(n, ' '); }

// The lines of a DOS text file, each ended with CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace reporter::testing
