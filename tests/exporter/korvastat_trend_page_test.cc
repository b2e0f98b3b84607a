// korvastat's pages over a board's history, against the history itself: every figure of
// a trend chart, as the page's tables give it, is what the views of korvan.db say, for
// the board and for each area; and a closed period's pages stay as they were written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "exporter/export/export_test_support.h"
#include "platform/database/database.h"
#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using exporter::test_support::TableRows;
using korvastat_test::RunKorvastat;

void RunKorvanex(const fs::path& folder, const std::vector<std::string>& switches) {
  ASSERT_EQ(fixture::RunProgram("korvanex", switches, folder).ExitCode, 0);
}

// A page's number ("1,234") as a number.
int64_t PageNumber(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return std::stoll(digits);
}

std::string Page(const fs::path& file) { return suite_test::TextOf(suite_test::ReadBytes(file)); }

// A board of three periods: all the demo board's messages, then the last 150 again, and
// now the last 60 (the scan pointer set back before each count); `afterTheFirst` runs
// once the first period is closed.
void ThreePeriods(const fs::path& folder, const std::function<void()>& afterTheFirst) {
  fixture::WriteDemoBoard(folder);
  RunKorvanex(folder, {"/r"});
  const std::vector<uint8_t> pointer = suite_test::ReadBytes(folder / "korvan.num");
  ASSERT_EQ(pointer.size(), 2u);
  const int newest = pointer[0] | pointer[1] << 8;
  ASSERT_GT(newest, 150);
  RunKorvanex(folder, {"/r", "/n"});
  afterTheFirst();
  fixture::WriteScanPointer(folder / "korvan.num", static_cast<uint16_t>(newest - 150));
  RunKorvanex(folder, {"/r"});
  RunKorvanex(folder, {"/r", "/n"});
  fixture::WriteScanPointer(folder / "korvan.num", static_cast<uint16_t>(newest - 60));
  RunKorvanex(folder, {"/r"});
  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
}

TEST(KorvastatTrendPageTest, EveryChartFigureIsTheHistorysAndClosedPeriodsPagesStay) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-trends");
  std::string firstClosed, firstClosedArea;
  ThreePeriods(folder, [&] {
    ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
    // A mark korvastat would lose if it wrote the page again.
    firstClosed = Page(folder / "stats-period-1.html") + "<!-- as first written -->\n";
    fixture::WriteBytes(folder / "stats-period-1.html", suite_test::BytesOf(firstClosed));
    firstClosedArea = Page(folder / "stats-period-1-area-1.html");
    EXPECT_FALSE(fs::exists(folder / "stats-period-2.html"));
  });
  if (HasFatalFailure()) return;
  // The first closed period's pages are as they were written after its /n, through the
  // runs and the /n that came after.
  EXPECT_EQ(Page(folder / "stats-period-1.html"), firstClosed);
  EXPECT_EQ(Page(folder / "stats-period-1-area-1.html"), firstClosedArea);
  const std::string index = Page(folder / "stats.html");
  EXPECT_NE(index.find("<a href=\"stats-period-1.html\">"), std::string::npos);
  EXPECT_NE(index.find("<a href=\"stats-period-2.html\">"), std::string::npos);
  const std::string secondClosed = Page(folder / "stats-period-2.html");
  EXPECT_NE(secondClosed.find("<p class=\"board\">A closed period \xC2\xB7 <a "
                              "href=\"stats.html\">the current period</a></p>"),
            std::string::npos);
  EXPECT_EQ(index.find("A closed period"), std::string::npos);

  const nlohmann::json document = nlohmann::json::parse(RunKorvastat({"--json"}, folder).Out);
  dos::Database history = dos::Database::Open((folder / "korvan.db").string(), "korvan.db",
                                              dos::Database::Access::ReadOnly, false);
  // Messages and posters per period: the rows of the view `periods`, each area's in its
  // order, the board's the areas' added up.
  std::vector<int64_t> boardMessages;
  const auto& areas = document["areas"];
  ASSERT_EQ(areas.size(), 5u);
  for (size_t k = 0; k < areas.size(); ++k) {
    const std::string name = areas[k]["name"];
    const std::string page = Page(folder / ("stats-area-" + std::to_string(k + 1) + ".html"));
    const auto rows = TableRows(page, "area-periods");
    dos::Statement periods = history.Prepare(
        "SELECT period_start, IFNULL(period_end, ''), messages, posters FROM periods "
        "WHERE area = ?");
    periods.Bind(1, name);
    size_t row = 0;
    while (periods.Step()) {
      ASSERT_LT(row, rows.size()) << name;
      const std::string end(periods.Text(1));
      EXPECT_EQ(rows[row][0], std::string(periods.Text(0)) + " to " + (end.empty() ? "now" : end))
          << name;
      EXPECT_EQ(PageNumber(rows[row][1]), periods.Int(2)) << name << " period " << row;
      EXPECT_EQ(PageNumber(rows[row][2]), periods.Int(3)) << name << " period " << row;
      if (boardMessages.size() <= row) boardMessages.resize(row + 1);
      boardMessages[row] += periods.Int(2);
      ++row;
    }
    EXPECT_EQ(row, 3u) << name;
    EXPECT_EQ(rows.size(), row) << name;
  }
  const auto boardRows = TableRows(index, "board-periods");
  ASSERT_EQ(boardRows.size(), boardMessages.size());
  for (size_t k = 0; k < boardRows.size(); ++k)
    EXPECT_EQ(PageNumber(boardRows[k][1]), boardMessages[k]) << "board period " << k;
  EXPECT_EQ(boardMessages.back(), 60);

  // Messages per week and per weekday and hour, from the view `area_hours`, for the board
  // (area NULL) and each area.
  std::vector<std::pair<std::string, std::string>> pages = {{"", index}};
  for (size_t k = 0; k < areas.size(); ++k) {
    pages.push_back(
        {areas[k]["name"], Page(folder / ("stats-area-" + std::to_string(k + 1) + ".html"))});
  }
  int64_t weeksSeen = 0;
  for (const auto& [area, page] : pages) {
    const std::string key = area.empty() ? "board" : "area";
    const auto weeks = TableRows(page, key + "-weeks");
    ASSERT_EQ(weeks.size(), 26u) << area;
    for (const auto& week : weeks) {
      dos::Statement sum = history.Prepare(
          "SELECT IFNULL(SUM(messages), 0) FROM area_hours WHERE (?1 = '' OR area = ?1) "
          "AND day BETWEEN ?2 AND date(?2, '+6 days')");
      sum.Bind(1, area).Bind(2, week[0]);
      ASSERT_TRUE(sum.Step());
      EXPECT_EQ(PageNumber(week[1]), sum.Int(0)) << area << " week of " << week[0];
      weeksSeen += sum.Int(0);
    }
    const auto hours = TableRows(page, key + "-hours");
    ASSERT_EQ(hours.size(), 7u) << area;
    std::map<std::pair<int64_t, int64_t>, int64_t> cells;
    dos::Statement heat = history.Prepare(
        "SELECT (CAST(strftime('%w', day) AS INTEGER) + 6) % 7, hour, SUM(messages) "
        "FROM area_hours WHERE (?1 = '' OR area = ?1) AND day IS NOT NULL "
        "AND hour BETWEEN 0 AND 23 GROUP BY 1, 2");
    heat.Bind(1, area);
    while (heat.Step()) cells[std::make_pair(heat.Int(0), heat.Int(1))] = heat.Int(2);
    for (int64_t day = 0; day < 7; ++day) {
      ASSERT_EQ(hours[static_cast<size_t>(day)].size(), 25u);
      for (int64_t hour = 0; hour < 24; ++hour) {
        const int64_t shown =
            PageNumber(hours[static_cast<size_t>(day)][static_cast<size_t>(hour + 1)]);
        EXPECT_EQ(shown, cells[std::make_pair(day, hour)])
            << area << " day " << day << " hour " << hour;
      }
    }
  }
  EXPECT_GT(weeksSeen, 0);  // the demo board's messages fall into the weeks shown
  fs::remove_all(folder);
}

// The closed periods' pages whose area pages name `area` ("Area NAME \xC2\xB7 board"),
// and how many area pages each closed period has.
std::vector<std::string> ClosedPagesNaming(const fs::path& folder, const std::string& area) {
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("stats-period-", 0) == 0 &&
        Page(entry.path()).find("Area " + area + " \xC2\xB7 board") != std::string::npos)
      pages.push_back(name);
  }
  return pages;
}

size_t AreaPagesOf(const fs::path& folder, const std::string& closedStem) {
  size_t count = 0;
  while (fs::exists(folder / (closedStem + "-area-" + std::to_string(count + 1) + ".html")))
    ++count;
  return count;
}

TEST(KorvastatTrendPageTest, ClosedPagesStayReadOnlyAndFollowTheAreasMadePrivate) {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-closed-private");
  ThreePeriods(folder, [] {});
  if (HasFatalFailure()) return;
  const nlohmann::json document = nlohmann::json::parse(RunKorvastat({"--json"}, folder).Out);
  const std::string area = document["areas"][0]["name"];
  ASSERT_EQ(AreaPagesOf(folder, "stats-period-1"), 5u);
  ASSERT_EQ(AreaPagesOf(folder, "stats-period-2"), 5u);
  ASSERT_FALSE(ClosedPagesNaming(folder, area).empty());

  // A closed period's index that the sysop made read-only is there all the same: it is
  // neither written again nor a reason to stop.
  const fs::path first = folder / "stats-period-1.html";
  const std::string kept = Page(first);
  fs::permissions(first, fs::perms(0444));
  const korvastat_test::Run readOnly = RunKorvastat({"--html", "stats.html"}, folder);
  EXPECT_EQ(readOnly.ExitCode, 0) << readOnly.Err;
  EXPECT_EQ(Page(first), kept);
  fs::permissions(first, fs::perms(0644));

  // The area made private goes from every closed period's pages, once: the pages that
  // listed it are written again without it and its extra area page goes.
  fixture::WriteBytes(folder / "korvastat.names", suite_test::BytesOf("private " + area + "\n"));
  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
  EXPECT_EQ(ClosedPagesNaming(folder, area), std::vector<std::string>{});
  EXPECT_EQ(AreaPagesOf(folder, "stats-period-1"), 4u);
  EXPECT_EQ(AreaPagesOf(folder, "stats-period-2"), 4u);
  EXPECT_EQ(Page(folder / "stats.html").find("Area " + area + " "), std::string::npos);
  // Written once: a mark on the page stays through the next run.
  const std::string marked = Page(folder / "stats-period-2.html") + "<!-- kept -->\n";
  fixture::WriteBytes(folder / "stats-period-2.html", suite_test::BytesOf(marked));
  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
  EXPECT_EQ(Page(folder / "stats-period-2.html"), marked);

  // Published again, it is back on the closed pages.
  fs::remove(folder / "korvastat.names");
  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
  EXPECT_EQ(AreaPagesOf(folder, "stats-period-1"), 5u);
  EXPECT_EQ(AreaPagesOf(folder, "stats-period-2"), 5u);
  EXPECT_EQ(ClosedPagesNaming(folder, area).size(), 2u);

  // With every area private, no closed period has anything to publish: their pages go,
  // and they come back under the same numbers when the areas are published again.
  std::string everyArea;
  for (const auto& each : document["areas"])
    everyArea += "private " + each["name"].get<std::string>() + "\n";
  fixture::WriteBytes(folder / "korvastat.names", suite_test::BytesOf(everyArea));
  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().rfind("stats-period-", 0), 0u) << entry.path();
  fs::remove(folder / "korvastat.names");
  ASSERT_EQ(RunKorvastat({"--html", "stats.html"}, folder).ExitCode, 0);
  EXPECT_EQ(AreaPagesOf(folder, "stats-period-1"), 5u);
  EXPECT_EQ(AreaPagesOf(folder, "stats-period-2"), 5u);
}

}  // namespace
