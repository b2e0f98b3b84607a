// Helpers for KORVANEX's unit tests: a scratch run folder that is the current directory
// for the length of a test, the set-up the report writers' tests share, and a run state
// set up as the run driver sets it up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"
#include "platform/files/replacements.h"
#include "platform/files/replacements_testing.h"
#include "reporter/reporter_state.h"
#include "reporter/tables.h"
#include "shared/config_record.h"
#include "shared/tally_file.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/clock_console.h"
#include "tests/support/scratch_folder.h"

namespace reporter::test_support {

// A scratch folder with the sub-folders of a test board (msgbase, data, lists, reports),
// the current directory for as long as it lives; the replacements a test left pending are
// discarded before the folder goes.
class ScratchRun : public suite_test::ScratchFolder {
 public:
  explicit ScratchRun(std::string_view name) : ScratchFolder(name) {
    for (const char* sub : {"msgbase", "data", "lists", "reports"})
      std::filesystem::create_directories(Path / sub);
  }
  ~ScratchRun() { dos::DiscardReplacements(); }
};

// What the tests of the report writers share: a scratch run, the console in memory, the
// clock at the moment `now` gives, and the board "Test Board" at 2:280/100.
class ReportTest : public ::testing::Test {
 protected:
  ReportTest(std::string_view name, dos::ClockSource now) : Run(name), Clock(now) {
    State.Config.BoardName.Assign("Test Board");
    State.Config.NetAddress.Assign("2:280/100");
  }

  ScratchRun Run;
  const std::filesystem::path& Folder = Run.Path;
  suite_test::MemoryConsole Console;
  suite_test::FixedClock Clock;
  RunState State;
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
  state.FileBaseName = shared::FileBaseName(area.Name);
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

}  // namespace reporter::test_support
