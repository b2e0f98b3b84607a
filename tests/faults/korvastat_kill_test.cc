// korvastat killed at every write, flush, rename and close of its pages and its packet,
// then run again: the next run leaves no temporary file of the killed one, and the week's
// packet is in the inbound folder exactly once, whether the kill came before its rename
// or after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/faults/shim_run.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// Two areas with tallies, the tags file, the run lock's file as KORVANEX leaves it, and
// the folders korvastat writes into.
void WriteBoard(const fs::path& folder) {
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {}, {{1, "General"}, {2, "Trade"}});
  fixture::WriteTallyFile(folder / "data" / "General.DAT", 740394,
                          {{"Ann Example", "2:280/5", 2, 3}, {"Bob", "", 7, 9}});
  fixture::WriteTallyFile(folder / "data" / "Trade.DAT", 740394, {{"Carl", "2:280/6", 1, 1}});
  fixture::WriteBytes(folder / "korvastat.tags", suite_test::BytesOf("1 GEN\n2 TRADE\n"));
  fixture::WriteBytes(folder / "korvan.lck", {});
  fs::create_directories(folder / "inbound");
  fs::create_directories(folder / "site");
}

int CountBelow(const fs::path& folder, bool (*counts)(const fs::path&)) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (counts(entry.path())) ++count;
  return count;
}

bool IsTemporary(const fs::path& file) { return file.filename().string().starts_with(".kvx~"); }
bool IsPacket(const fs::path& file) { return file.extension() == ".pkt"; }

struct Mode {
  const char* Name;
  std::vector<std::string> Arguments;
};

TEST(KorvastatKillTest, TheNextRunLeavesNoTemporaryAndPostsTheWeekOnce) {
  const Mode modes[] = {
      {"--html", {"--html", "site/index.html"}},
      {"--packet", {"--packet", "inbound", "--uplink", "2:280/1", "--summary", "STATS"}},
  };
  const fs::path scratch = suite_test::ScratchFolderForThisTest("korvastat-kill");
  for (const Mode& mode : modes) {
    const bool packet = mode.Arguments[0] == "--packet";
    const fs::path clean = scratch / "clean";
    WriteBoard(clean);
    const ShimRun counted = RunUnderShim("korvastat", mode.Arguments, clean, {}, 0);
    ASSERT_EQ(counted.Result.ExitCode, 0) << counted.Result.Errors;
    fs::remove_all(clean);
    for (Kind kind : {Kind::Write, Kind::Flush, Kind::Rename, Kind::Close}) {
      int cases = 0, leftByKill = 0, leftAfter = 0, twice = 0, none = 0;
      for (long at = 1; at <= counted.Counts.Of(kind); ++at) {
        SCOPED_TRACE(std::string(mode.Name) + ", killed at " + KindName(kind) + " " +
                     std::to_string(at));
        const fs::path board = scratch / "board";
        WriteBoard(board);
        RunUnderShim("korvastat", mode.Arguments, board, {kind, at, "KILL"}, 0);
        ++cases;
        if (CountBelow(board, IsTemporary) > 0) ++leftByKill;
        const fixture::ProgramResult next = fixture::RunProgram("korvastat", mode.Arguments, board);
        EXPECT_EQ(next.ExitCode, 0) << next.Errors;
        const int temporaries = CountBelow(board, IsTemporary);
        if (temporaries > 0) ++leftAfter;
        EXPECT_EQ(temporaries, 0);
        if (packet) {
          const int packets = CountBelow(board / "inbound", IsPacket);
          twice += packets > 1 ? 1 : 0;
          none += packets == 0 ? 1 : 0;
          EXPECT_EQ(packets, 1);
        }
        fs::remove_all(board);
      }
      std::cout << mode.Name << ", killed at each " << KindName(kind) << ": " << cases << " cases, "
                << leftByKill << " left temporaries, " << leftAfter
                << " still had them after the next run";
      if (packet) std::cout << ", " << twice << " posted twice, " << none << " posted nothing";
      std::cout << "\n";
    }
  }
  suite_test::RemoveScratchFolder(scratch);
}

// The pages of `site` by file name, temporaries left out.
std::map<std::string, std::vector<uint8_t>> PagesOf(const fs::path& site) {
  std::map<std::string, std::vector<uint8_t>> pages;
  for (const std::string& name : suite_test::EntriesOf(site))
    if (!name.starts_with(".kvx~")) pages[name] = suite_test::ReadBytes(site / name);
  return pages;
}

// A board whose site holds the pages of an earlier period, then new tallies: killed or
// failed at any write, flush, rename or close of the run that replaces the pages, every
// page is whole, the old one or the new one, and a failed run leaves no temporary.
TEST(KorvastatKillTest, EveryPageIsTheOldOrTheNewOne) {
  const std::vector<std::string> arguments = {"--html", "site/index.html"};
  const time_t day = ShimClockOfDay(40);
  const fs::path scratch = suite_test::ScratchFolderForThisTest("korvastat-pages");
  const auto writeOldBoard = [&](const fs::path& board) {
    WriteBoard(board);
    fixture::WriteTallyFile(board / "data" / "Trade.DAT", 740394,
                            {{"Dora Old", "2:280/7", 4, 4}, {"Carl", "2:280/6", 1, 1}});
    ASSERT_EQ(RunUnderShim("korvastat", arguments, board, {}, ShimClockOfDay(30)).Result.ExitCode,
              0);
    // The new tallies: General's change, Trade's lose a poster.
    fixture::WriteTallyFile(board / "data" / "General.DAT", 740394,
                            {{"Ann Example", "2:280/5", 3, 5}, {"Bob", "", 7, 9}});
    fixture::WriteTallyFile(board / "data" / "Trade.DAT", 740394, {{"Carl", "2:280/6", 1, 1}});
  };
  const fs::path reference = scratch / "reference";
  writeOldBoard(reference);
  const auto oldPages = PagesOf(reference / "site");
  const ShimRun counted = RunUnderShim("korvastat", arguments, reference, {}, day);
  ASSERT_EQ(counted.Result.ExitCode, 0) << counted.Result.Errors;
  const auto newPages = PagesOf(reference / "site");
  ASSERT_EQ(newPages.size(), 3u);
  for (const auto& [name, bytes] : newPages) ASSERT_NE(bytes, oldPages.at(name)) << name;
  for (const char* action : {"KILL", "EIO"}) {
    for (Kind kind : {Kind::Write, Kind::Flush, Kind::Rename, Kind::Close}) {
      int mixed = 0;
      for (long at = 1; at <= counted.Counts.Of(kind); ++at) {
        SCOPED_TRACE(std::string(action) + " at " + KindName(kind) + " " + std::to_string(at));
        const fs::path board = scratch / "board";
        writeOldBoard(board);
        const ShimRun run = RunUnderShim("korvastat", arguments, board, {kind, at, action}, day);
        const auto pages = PagesOf(board / "site");
        ASSERT_EQ(pages.size(), 3u);
        size_t fresh = 0;
        for (const auto& [name, bytes] : pages) {
          EXPECT_TRUE(bytes == oldPages.at(name) || bytes == newPages.at(name)) << name;
          if (bytes == newPages.at(name)) ++fresh;
        }
        if (fresh != 0 && fresh != pages.size()) ++mixed;
        // The index goes last: a new index links only to new area pages.
        if (pages.at("index.html") == newPages.at("index.html")) {
          EXPECT_EQ(fresh, pages.size());
        }
        if (std::string(action) != "KILL") {
          EXPECT_EQ(CountBelow(board, IsTemporary), 0);
          if (run.Result.ExitCode == 0) {
            EXPECT_EQ(pages, newPages);
          }
        }
        fs::remove_all(board);
      }
      std::cout << action << " at each " << KindName(kind) << " of --html: " << mixed
                << " runs left old and new pages side by side\n";
    }
  }
  suite_test::RemoveScratchFolder(scratch);
}

// A site of two areas' pages, then the first area made private: a removal of the second
// area's page that fails is the error stop with its DOS number, the new pages in place
// and no temporary left.
TEST(KorvastatKillTest, AFailedRemovalOfAnEarlierPageStopsWithTheNewPagesInPlace) {
  const std::vector<std::string> arguments = {"--html", "site/index.html"};
  const time_t day = ShimClockOfDay(40);
  const fs::path scratch = suite_test::ScratchFolderForThisTest("korvastat-page-removal");
  const auto writeTwoAreaSite = [&](const fs::path& board) {
    WriteBoard(board);
    ASSERT_EQ(RunUnderShim("korvastat", arguments, board, {}, ShimClockOfDay(30)).Result.ExitCode,
              0);
    fixture::WriteBytes(board / "korvastat.names", suite_test::BytesOf("private 1\n"));
  };
  const fs::path reference = scratch / "reference";
  writeTwoAreaSite(reference);
  const auto oldPages = PagesOf(reference / "site");
  ASSERT_EQ(oldPages.size(), 3u);
  const ShimRun counted = RunUnderShim("korvastat", arguments, reference, {}, day);
  ASSERT_EQ(counted.Result.ExitCode, 0) << counted.Result.Errors;
  const auto newPages = PagesOf(reference / "site");
  ASSERT_EQ(newPages.size(), 2u);
  ASSERT_EQ(newPages.count("index-area-2.html"), 0u);
  const struct {
    const char* Action;
    int ExitCode;
  } faults[] = {{"EACCES", 5}, {"EROFS", 150}, {"EIO", 162}};
  for (const auto& fault : faults) {
    int removals = 0;
    for (long at = 1; at <= counted.Counts.Of(Kind::Unlink); ++at) {
      SCOPED_TRACE(std::string(fault.Action) + " at unlink " + std::to_string(at));
      const fs::path board = scratch / "board";
      writeTwoAreaSite(board);
      const ShimRun run =
          RunUnderShim("korvastat", arguments, board, {Kind::Unlink, at, fault.Action}, day);
      if (run.Result.Errors.find("index-area-2.html") != std::string::npos) {
        ++removals;
        EXPECT_EQ(run.Result.ExitCode, fault.ExitCode) << run.Result.Errors;
        auto expected = newPages;
        expected["index-area-2.html"] = oldPages.at("index-area-2.html");
        EXPECT_EQ(PagesOf(board / "site"), expected);
        EXPECT_EQ(CountBelow(board, IsTemporary), 0);
      }
      fs::remove_all(board);
    }
    EXPECT_EQ(removals, 1) << fault.Action;
  }
  suite_test::RemoveScratchFolder(scratch);
}

}  // namespace
}  // namespace faults
