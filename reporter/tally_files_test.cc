/*
 * Tests the area and poster tables and the loading, saving and emptying of tally files in scratch
 * folders. Most tests select an area, load its file into the poster table and check the counts;
 * those that write commit before they look at the disk. The sizes follow from a 4-byte period
 * start and 66-byte poster records. The death tests pin the error code of each stop, and where a
 * file could be lost they also check that it is still there.
 */
#include "reporter/tally_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/replacements.h"
#include "platform/stop/dos_errors.h"
#include "reporter/reporter_test_support.h"
#include "reporter/tables.h"
#include "shared/calendar.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"

namespace reporter {
namespace {

namespace fs = std::filesystem;
using suite_test::ExpectStop;
using test_support::MakeState;
using test_support::ScratchRun;
using test_support::SetCurrentArea;

// Area 1 is index 0 and area 200 is index 199, the last entry.
TEST(CurrentAreaEntryTest, CountsFromOne) {
  RunState state;
  state.Areas[0].Name = "First";
  state.Areas[199].Name = "Last";
  state.CurrentArea = 1;
  EXPECT_EQ(CurrentAreaEntry(state).Name, "First");
  state.CurrentArea = 200;
  EXPECT_EQ(CurrentAreaEntry(state).Name, "Last");
}

TEST(TablesTest, InitialiseEmptiesAreasAndClearsEveryPoster) {
  RunState state;
  state.Areas[5].Name = "Old";
  state.Areas[5].MessageCount = 9;
  // Too short and already used, so the table has to grow to its full size and the old record has
  // to be cleared.
  state.Posters.resize(3);
  state.Posters[0].Posts = 4;
  InitialiseTables(state);
  ASSERT_EQ(state.Posters.size(), static_cast<size_t>(kPosterCapacity));
  EXPECT_EQ(state.Posters[0].Posts, 0);
  EXPECT_TRUE(state.Areas[5].Name.empty());
  EXPECT_EQ(state.Areas[5].MessageCount, 0);
  const PosterRecord* before = state.Posters.data();
  // The last record, far beyond the poster count of 1, shows that clearing covers the whole table
  // and doesn't go by the count.
  state.Posters[1023].Name.Assign("Someone");
  state.Areas[0].PosterCount = 1;
  ClearPosterTable(state);
  EXPECT_EQ(state.Posters.data(), before);  // reused, not obtained again
  EXPECT_EQ(state.Posters[1023].Name.Size(), 0u);
  EXPECT_EQ(state.Areas[0].PosterCount, 1);  // counts are the area loop's business
}

TEST(TallyFileTest, LoadCountsPostsAndSaveWritesTheSameBytes) {
  ScratchRun run("tally-round");
  const fs::path file = run.Path / "data" / "GENERALD.DAT";
  // 3 + 5 posts make 8 messages for the area, and the run's total goes from 10 to 18: a load adds
  // to the total and doesn't replace it.
  fixture::WriteTallyFile(file, 740111, {{"Ann Smith", "2:280/100", 3, 7}, {"Bob", "", 5, 11}});
  const std::vector<uint8_t> original = suite_test::ReadBytes(file);
  RunState state = MakeState();
  state.RunMessageTotal = 10;
  // The file base name is made from the first eight characters, "GeneralD", which finds
  // GENERALD.DAT on disk.
  AreaEntry& area = SetCurrentArea(state, 4, "GeneralDiscussi", 1);
  LoadTallyFile(state);
  EXPECT_EQ(area.PeriodStart, 740111);
  EXPECT_EQ(area.PosterCount, 2);
  EXPECT_EQ(area.MessageCount, 8);
  EXPECT_EQ(state.RunMessageTotal, 18);
  EXPECT_EQ(state.Posters[0].Name.Text(), "Ann Smith");
  EXPECT_EQ(state.Posters[0].Address.Text(), "2:280/100");
  EXPECT_EQ(state.Posters[1].TextBlocks, 11);
  SaveTallyFile(state);
  dos::CommitReplacements();
  // Equal to the last byte, so the bytes behind short names and addresses are written the same way
  // too.
  EXPECT_EQ(suite_test::ReadBytes(file), original);
  // 4 + 2 * 66 = 136 bytes.
  EXPECT_EQ(original.size(), 4u + 2 * 66);
}

TEST(TallyFileTest, FoundWhateverTheLetterCaseOnDisk) {
  ScratchRun run("tally-case");
  fixture::WriteTallyFile(run.Path / "data" / "generald.dat", 740000, {{"Ann", "", 2, 2}});
  RunState state = MakeState();
  AreaEntry& area = SetCurrentArea(state, 1, "GeneralDiscussi", 1);
  LoadTallyFile(state);
  EXPECT_EQ(area.MessageCount, 2);
  // Load asks for the extension ".DAT" and save for ".dat"; both have to end up at the one file on
  // disk.
  SaveTallyFile(state);
  dos::CommitReplacements();
  // Saved over the file that was found: never two names differing only in case.
  EXPECT_EQ(suite_test::AllEntriesOf(run.Path / "data"), std::set<std::string>{"generald.dat"});
}

// The load itself creates the file, but staged, so a run that stops later leaves no empty file
// behind.
TEST(TallyFileTest, MissingFileIsCreatedEmptyAndThePeriodStartsToday) {
  ScratchRun run("tally-new");
  RunState state = MakeState();
  AreaEntry& area = SetCurrentArea(state, 1, "Fresh", 1);
  LoadTallyFile(state);
  EXPECT_EQ(area.PeriodStart, shared::TodayDayNumber());
  EXPECT_EQ(area.PosterCount, 0);
  // The empty file waits for the end of the run like every other file written.
  EXPECT_FALSE(fs::exists(run.Path / "data" / "Fresh.DAT"));
  dos::CommitReplacements();
  ASSERT_TRUE(fs::exists(run.Path / "data" / "Fresh.DAT"));
  EXPECT_EQ(fs::file_size(run.Path / "data" / "Fresh.DAT"), 0u);
}

TEST(TallyFileTest, SizesOfSavedAndEmptiedFiles) {
  ScratchRun run("tally-sizes");
  struct Case {
    uint16_t Posters;
    bool Empty;
    uintmax_t Size;
  };
  // A saved file has 4 + 66 * posters bytes: 4, 70 and 67588. An emptied one has 0, even with 3
  // posters in the count. The small file after the largest shows that the old content is replaced
  // and not just written over at its start.
  const Case cases[] = {{0, false, 4}, {1, false, 70}, {1024, false, 4 + 1024 * 66}, {3, true, 0}};
  for (const Case& c : cases) {
    RunState state = MakeState();
    AreaEntry& area = SetCurrentArea(state, 1, "Sizes", 1);
    area.PosterCount = c.Posters;
    c.Empty ? EmptyTallyFile(state) : SaveTallyFile(state);
    dos::CommitReplacements();
    EXPECT_EQ(fs::file_size(run.Path / "data" / "Sizes.dat"), c.Size) << c.Posters;
  }
}

TEST(TallyFileTest, EmptyFileStartsThePeriodTodayAndFourBytesKeepTheirStart) {
  ScratchRun run("tally-small");
  fixture::WriteBytes(run.Path / "data" / "ZERO.DAT", {});
  // Low byte first, 2A 4C 0B 00 is 0x000B4C2A.
  fixture::WriteBytes(run.Path / "data" / "FOUR.DAT", {0x2A, 0x4C, 0x0B, 0x00});  // 740394
  RunState state = MakeState();
  // The comma operator keeps the order: select the area, load its file, then read the period
  // start.
  EXPECT_EQ((SetCurrentArea(state, 1, "Zero", 1), LoadTallyFile(state),
             CurrentAreaEntry(state).PeriodStart),
            shared::TodayDayNumber());
  EXPECT_EQ((SetCurrentArea(state, 2, "Four", 1), LoadTallyFile(state),
             CurrentAreaEntry(state).PeriodStart),
            740394);
  EXPECT_EQ(CurrentAreaEntry(state).PosterCount, 0);
}

TEST(TallyFileTest, OverlongLengthBytesAreClamped) {
  ScratchRun run("tally-clamp");
  // The record starts at byte 4: name length at 0 and 35 characters, address length at 36 and 25
  // characters, posts at 62, text blocks at 64. The 'z' everywhere makes a text that runs past its
  // field visible.
  std::vector<uint8_t> bytes(4 + 66, 'z');
  bytes[4] = 200;      // name length
  bytes[4 + 36] = 99;  // address length
  // Posts are stored low byte first, so 1 and 0 give 1.
  bytes[4 + 62] = 1;
  bytes[4 + 63] = 0;
  fixture::WriteBytes(run.Path / "data" / "CLAMP.DAT", bytes);
  RunState state = MakeState();
  SetCurrentArea(state, 1, "Clamp", 1);
  LoadTallyFile(state);
  // The lengths 200 and 99 are cut to the 35 and 25 characters their fields hold.
  EXPECT_EQ(state.Posters[0].Name.Text(), std::string(35, 'z'));
  EXPECT_EQ(state.Posters[0].Address.Text(), std::string(25, 'z'));
  EXPECT_EQ(state.Posters[0].Posts, 1);
}

TEST(TallyFileTest, MoreThan1024RecordsFillTheTable) {
  ScratchRun run("tally-over");
  // Six records more than the table holds. Their posts must not count either: the area gets 2048
  // messages, not 2060.
  std::vector<fixture::TallyPoster> posters(1030, {"P", "", 2, 1});
  fixture::WriteTallyFile(run.Path / "data" / "OVER.DAT", 740000, posters);
  RunState state = MakeState();
  AreaEntry& area = SetCurrentArea(state, 1, "Over", 1);
  LoadTallyFile(state);
  EXPECT_EQ(area.PosterCount, kPosterCapacity);
  EXPECT_EQ(area.MessageCount, 2 * kPosterCapacity);
}

// Every length that is not 0, 4 or 4 + 66 k stops with a read beyond the end and leaves
// the file as it was, also when the whole records before the piece fill the table.
TEST(TallyFileDeathTest, IncompletePiecesStopWith100) {
  ScratchRun run("tally-cut");
  std::vector<size_t> sizes;
  // Sizes 1 to 71 without 4 and 70, the two whole lengths among them: a cut period start, a cut
  // first record and one byte of a second.
  for (size_t size = 1; size <= 4 + 66 + 1; ++size) {
    if (size != 4 && size != 4 + 66) sizes.push_back(size);
  }
  // Here the whole records fill the table or go beyond it, and the 1 or 65 bytes left over must
  // still stop the load.
  for (size_t records : {1024u, 1030u}) {
    sizes.push_back(4 + records * 66 + 1);
    sizes.push_back(4 + records * 66 + 65);
  }
  for (size_t size : sizes) {
    std::vector<uint8_t> cut(size, 0);
    fixture::WriteBytes(run.Path / "data" / "CUT.DAT", cut);
    RunState state = MakeState();
    SetCurrentArea(state, 1, "Cut", 1);
    SCOPED_TRACE(size);
    ExpectStop(100, [&] { LoadTallyFile(state); });
    // Checked after each size, because a stop must not leave the file shortened or emptied.
    EXPECT_EQ(suite_test::ReadBytes(run.Path / "data" / "CUT.DAT"), cut);
  }
}

TEST(TallyFileDeathTest, ReadOnlyFileIsAccessDenied) {
  ScratchRun run("tally-ro");
  const fs::path file = run.Path / "data" / "LOCKED.DAT";
  fixture::WriteTallyFile(file, 740000, {});
  // Everybody may read the file but nobody may write it. The load opens it for reading and
  // writing, so it stops with 5 before any tally is read.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunState state = MakeState();
  SetCurrentArea(state, 1, "Locked", 1);
  ExpectStop(5, [&] { LoadTallyFile(state); });
}

TEST(TallyFileDeathTest, MissingDataFolderIsPathNotFound) {
  ScratchRun run("tally-nodir");
  // The folder is gone, not just the file, so the load can't fall back on creating an empty file
  // and stops with 3.
  fs::remove_all(run.Path / "data");
  RunState state = MakeState();
  SetCurrentArea(state, 1, "Lost", 1);
  ExpectStop(3, [&] { LoadTallyFile(state); });
}

// A tally file that can't be looked up or opened is not a missing one: creating it anew
// would throw its tallies away. The run stops and the file stays as it was.
TEST(TallyFileDeathTest, LookupThatFailsIsNotMissing) {
  struct Case {
    const char* Name;
    const char* File;  // on disk; the area's name gives "GENERALD.DAT"
    bool Loop;         // a link to itself instead of a tally file
    fs::perms DataFolder;
    int Error;
  };
  const Case cases[] = {
      // The exact name is not there, so the folder is listed, and the listing is refused.
      {"data folder can't be listed (EACCES)", "generald.dat", false,
       fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
           fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec,
       dos::kAccessDenied},
      {"a link to itself (ELOOP)", "GENERALD.DAT", true, fs::perms::all, dos::kPathNotFound},
  };
  for (const Case& c : cases) {
    ScratchRun run("tally-unreachable");
    const fs::path file = run.Path / "data" / c.File;
    if (c.Loop) {
      // The target of the link is a bare name, looked up in the link's own folder, so the link
      // leads back to itself.
      fs::create_symlink(c.File, file);
    } else {
      fixture::WriteTallyFile(file, 740000, {{"Ann", "", 2, 2}});
      // The file is open to everybody, so a refusal can only come from the folder.
      fs::permissions(file, fs::perms::all);
    }
    fs::permissions(run.Path, fs::perms::all);
    // Write and execute without read: files can be reached by name and created there, but not
    // listed. A load that took the file for missing could therefore create GENERALD.DAT, and the
    // check below would find it. Set after the file is in place.
    fs::permissions(run.Path / "data", c.DataFolder);
    // The link can't be read, so its case has no content to compare.
    const std::string before = c.Loop ? "" : suite_test::TextOf(suite_test::ReadBytes(file));
    RunState state = MakeState();
    SetCurrentArea(state, 1, "GeneralDiscussi", 1);
    SCOPED_TRACE(c.Name);
    ExpectStop(c.Error, [&] {
      suite_test::DropPrivileges();
      LoadTallyFile(state);
      // Save and commit run only if the load wrongly returns; they would then put the damage on
      // disk, where the checks see it.
      SaveTallyFile(state);
      dos::CommitReplacements();
    });
    // Opened again, because the checks below list the folder.
    fs::permissions(run.Path / "data", fs::perms::all);
    EXPECT_EQ(suite_test::AllEntriesOf(run.Path / "data"), std::set<std::string>{c.File}) << c.Name;
    if (!c.Loop) {
      EXPECT_EQ(suite_test::TextOf(suite_test::ReadBytes(file)), before) << c.Name;
    }
  }
}

// The path and the file name are joined without tidying: an empty path adds no backslash, and a
// path that ends in one gets a second. The base name keeps the letter case of the area's name.
TEST(TallyFileTest, EmptyDataPathNamesTheWorkingFolder) {
  shared::ConfigRecord config = fixture::TestConfig();
  config.DataPath.Assign("");
  RunState state = MakeState(config);
  SetCurrentArea(state, 1, "GeneralDiscussi", 1);
  EXPECT_EQ(TallyFileName(state, ".DAT"), "GeneralD.DAT");
  config.DataPath.Assign("C:\\DATA\\");
  // The state was built from the earlier configuration, so the new path has to be assigned to it.
  state.Config = config;
  EXPECT_EQ(TallyFileName(state, ".dat"), "C:\\DATA\\\\GeneralD.dat");
}

}  // namespace
}  // namespace reporter
