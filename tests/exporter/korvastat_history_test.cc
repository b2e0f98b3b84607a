// korvastat's view of the history: the current period's days and the closed periods in
// --json, against what the same runs left in the tally files; a board whose last run's
// history is not settled is refused like one with an interrupted commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/database/database.h"
#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using korvastat_test::RunKorvastat;

json Export(const fs::path& folder) {
  const korvastat_test::Run run = RunKorvastat({"--json"}, folder);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  return json::parse(run.Out);
}

void RunKorvanex(const fs::path& folder, const std::vector<std::string>& switches) {
  ASSERT_EQ(fixture::RunProgram("korvanex", switches, folder).ExitCode, 0);
}

TEST(KorvastatHistoryTest, DaysOfTheCurrentPeriodAndTheClosedPeriodsAsTheTalliesHadThem) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-history");
  fixture::WriteDemoBoard(folder);
  const json without = Export(folder);
  EXPECT_EQ(without["schemaVersion"], 2);
  EXPECT_EQ(without["history"], false);
  EXPECT_TRUE(without["closedPeriods"].empty());

  RunKorvanex(folder, {"/r"});
  const json counted = Export(folder);
  EXPECT_EQ(counted["history"], true);
  std::map<std::string, uint64_t> messages;
  for (const json& area : counted["areas"]) {
    // Every message of the period was counted by a run of the history: its days add up.
    uint64_t days = 0;
    for (const json& day : area["days"]) days += day["messages"].get<uint64_t>();
    EXPECT_EQ(days, area["messages"].get<uint64_t>()) << area["name"];
    messages[area["name"].get<std::string>()] = area["messages"].get<uint64_t>();
  }
  ASSERT_FALSE(messages.empty());

  RunKorvanex(folder, {"/r", "/n"});
  const json closed = Export(folder);
  ASSERT_EQ(closed["closedPeriods"].size(), messages.size());
  for (const json& period : closed["closedPeriods"]) {
    EXPECT_EQ(period["messages"].get<uint64_t>(), messages[period["area"].get<std::string>()])
        << period["area"];
    EXPECT_EQ(period["end"], closed["period"]["today"]);
  }
  for (const json& area : closed["areas"]) EXPECT_TRUE(area["days"].empty()) << area["name"];

  // The last run committed but never seen in place: nothing is read.
  {
    dos::Database database = dos::Database::Open((folder / "korvan.db").string(), "korvan.db",
                                                 dos::Database::Access::ReadWrite, false);
    database.Execute("UPDATE run SET proof = x'00' WHERE id = 2");
  }
  const korvastat_test::Run refused = RunKorvastat({"--json"}, folder);
  EXPECT_EQ(refused.ExitCode, 11);
  EXPECT_EQ(refused.Out, "");
  EXPECT_NE(refused.Err.find("left its history in korvan.db unsettled"), std::string::npos)
      << refused.Err;
  fs::remove_all(folder);
}

// Numbers of a damaged korvan.db outside what they can be are unknown, not cut down to
// a value that looks right: an hour past 2^32 is no hour of the day, a board past 65,535
// no board.
TEST(KorvastatHistoryTest, DamagedHoursAndBoardsReadAsUnknown) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-history-damaged");
  fixture::WriteDemoBoard(folder);
  RunKorvanex(folder, {"/r"});
  RunKorvanex(folder, {"/r", "/n"});
  RunKorvanex(folder, {"/r"});
  const json before = Export(folder);
  ASSERT_FALSE(before["closedPeriods"].empty());
  const std::string area = before["closedPeriods"][0]["area"];
  int64_t moved = 0;
  {
    dos::Database database = dos::Database::Open((folder / "korvan.db").string(), "korvan.db",
                                                 dos::Database::Access::ReadWrite, false);
    dos::Statement packed =
        database.Prepare("SELECT period, run, hours FROM area_run WHERE hours IS NOT NULL");
    ASSERT_TRUE(packed.Step());
    const int64_t period = packed.Int(0), run = packed.Int(1);
    json hours = json::parse(packed.Text(2));
    packed.Reset();
    for (json& hour : hours) {
      if (hour[0].is_null() || hour[1].is_null()) continue;
      hour[1] = hour[1].get<int64_t>() + (int64_t{1} << 32);
      moved += hour[2].get<int64_t>();
    }
    database.Prepare("UPDATE area_run SET hours = ?3 WHERE period = ?1 AND run = ?2")
        .Bind(1, period)
        .Bind(2, run)
        .Bind(3, hours.dump())
        .Run();
    database.Prepare("UPDATE area SET board = 65537 WHERE name = ?1").Bind(1, area).Run();
  }
  ASSERT_GT(moved, 0);
  const json after = Export(folder);
  EXPECT_EQ(after["trends"]["board"]["unplaced"].get<int64_t>(),
            before["trends"]["board"]["unplaced"].get<int64_t>() + moved);
  for (const json& period : after["closedPeriods"]) {
    if (period["area"] == area) {
      EXPECT_EQ(period["board"], 0) << period;
    }
  }
  fs::remove_all(folder);
}

}  // namespace
