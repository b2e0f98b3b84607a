#include "reporter/scan_pointer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files/replacements.h"
#include "platform/files/replacements_testing.h"
#include "platform/stop/dos_errors.h"
#include "reporter/reporter_test_support.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"

namespace reporter {
namespace {

namespace fs = std::filesystem;
using suite_test::ExpectStop;
using test_support::MakeState;
using test_support::ScratchRun;

TEST(SeedScanPointerTest, FirstRunStartsBeforeTheLowestMessage) {
  struct Case {
    uint16_t LowMessage;
    uint16_t Pointer;
    std::vector<uint8_t> File;
  };
  const Case cases[] = {{0, 0, {0x00, 0x00}},
                        {1, 0, {0x00, 0x00}},
                        {500, 499, {0xF3, 0x01}},
                        {65535, 65534, {0xFE, 0xFF}}};
  for (const Case& c : cases) {
    ScratchRun run("seed");
    fixture::Board board;
    board.LowMessage = c.LowMessage;
    fixture::WriteMessageBase(run.Path / "msgbase", board);
    RunState state = MakeState();
    state.ScanPointer = 1234;
    LoadScanPointer(state);
    EXPECT_EQ(state.ScanPointer, c.Pointer) << c.LowMessage;
    // The seed is staged: on disk only when the run ends well.
    EXPECT_FALSE(fs::exists(run.Path / "korvan.num"));
    dos::CommitReplacements();
    EXPECT_EQ(suite_test::ReadBytes(run.Path / "korvan.num"), c.File) << c.LowMessage;
  }
}

TEST(LoadScanPointerTest, ReadsTheFirstTwoBytesOfKorvanNum) {
  ScratchRun run("pointer-load");
  fixture::WriteBytes(run.Path / "korvan.num", {0x34, 0x12, 0x99});
  RunState state = MakeState();
  LoadScanPointer(state);
  EXPECT_EQ(state.ScanPointer, 0x1234);
  EXPECT_EQ(dos::PendingReplacementCount(), 0u);  // an existing file is not rewritten
}

TEST(SaveScanPointerTest, ReplacesThePointerAlsoWithALowerNumber) {
  ScratchRun run("pointer-save");
  fixture::WriteScanPointer(run.Path / "korvan.num", 3000);
  RunState state = MakeState();
  LoadScanPointer(state);
  SaveScanPointer(state, 17);
  EXPECT_EQ(state.ScanPointer, 17);
  EXPECT_EQ(suite_test::ReadBytes(run.Path / "korvan.num"), (std::vector<uint8_t>{0xB8, 0x0B}));
  dos::CommitReplacements();
  EXPECT_EQ(suite_test::ReadBytes(run.Path / "korvan.num"), (std::vector<uint8_t>{17, 0}));
}

TEST(ScanPointerDeathTest, ShortKorvanNumStopsWith100) {
  for (size_t size : {size_t{0}, size_t{1}}) {
    ScratchRun run("pointer-short");
    fixture::WriteBytes(run.Path / "korvan.num", std::vector<uint8_t>(size, 7));
    RunState state = MakeState();
    SCOPED_TRACE(size);
    ExpectStop(100, [&] { LoadScanPointer(state); });
  }
}

TEST(ScanPointerDeathTest, MissingOrShortMessageInfoCreatesNoKorvanNum) {
  struct Case {
    size_t InfoSize;  // 0: no MSGINFO.BBS at all
    int Error;
  };
  for (const Case c : {Case{0, 2}, Case{405, 100}}) {
    ScratchRun run("pointer-noinfo");
    if (c.InfoSize != 0) {
      fixture::WriteBytes(run.Path / "msgbase" / "MSGINFO.BBS",
                          std::vector<uint8_t>(c.InfoSize, 0));
    }
    RunState state = MakeState();
    ExpectStop(c.Error, [&] { LoadScanPointer(state); });
    EXPECT_FALSE(fs::exists(run.Path / "korvan.num"));
  }
}

// A korvan.num that is there but can't be opened is no first run: seeding it would count
// the whole base again. The run stops and korvan.num stays as it was.
TEST(ScanPointerDeathTest, KorvanNumThatCantBeOpenedIsNotSeeded) {
  struct Case {
    const char* Name;
    void (*Make)(const fs::path& file);
    int Error;
  };
  const Case cases[] = {
      {"a link to itself (ELOOP)", [](const fs::path& file) { fs::create_symlink(file, file); },
       dos::kPathNotFound},
      {"no permission to open it (EACCES)",
       [](const fs::path& file) {
         fixture::WriteScanPointer(file, 3000);
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
       },
       dos::kAccessDenied},
  };
  for (const Case& c : cases) {
    ScratchRun run("pointer-unopenable");
    fixture::Board board;
    board.LowMessage = 1;
    fixture::WriteMessageBase(run.Path / "msgbase", board);
    // Everything but korvan.num itself is open to the unprivileged user of the child.
    fs::permissions(run.Path, fs::perms::all);
    fs::permissions(run.Path / "msgbase", fs::perms::all);
    for (const auto& entry : fs::directory_iterator(run.Path / "msgbase"))
      fs::permissions(entry.path(), fs::perms::all);
    c.Make(run.Path / "korvan.num");
    const auto before = fs::symlink_status(run.Path / "korvan.num").type();
    RunState state = MakeState();
    SCOPED_TRACE(c.Name);
    ExpectStop(c.Error, [&] {
      suite_test::DropPrivileges();
      LoadScanPointer(state);
      dos::CommitReplacements();
    });
    EXPECT_EQ(fs::symlink_status(run.Path / "korvan.num").type(), before) << c.Name;
    EXPECT_EQ(suite_test::EntriesOf(run.Path),
              (std::set<std::string>{"data", "korvan.num", "lists", "msgbase", "reports"}))
        << c.Name;
  }
}

}  // namespace
}  // namespace reporter
