#include "reporter/scan_pointer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/dos.h"
#include "reporter/reporter_test_support.h"
#include "tests/fixture_writer/fixture_writer.h"

namespace reporter {
namespace {

namespace fs = std::filesystem;
using testing::MakeState;
using testing::ScratchRun;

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
    EXPECT_EQ(fixture::ReadBytes(run.Path / "korvan.num"), c.File) << c.LowMessage;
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
  EXPECT_EQ(fixture::ReadBytes(run.Path / "korvan.num"), (std::vector<uint8_t>{0xB8, 0x0B}));
  dos::CommitReplacements();
  EXPECT_EQ(fixture::ReadBytes(run.Path / "korvan.num"), (std::vector<uint8_t>{17, 0}));
}

TEST(ScanPointerDeathTest, ShortKorvanNumStopsWith100) {
  for (size_t size : {size_t{0}, size_t{1}}) {
    ScratchRun run("pointer-short");
    fixture::WriteBytes(run.Path / "korvan.num", std::vector<uint8_t>(size, 7));
    RunState state = MakeState();
    EXPECT_EXIT(
        {
          LoadScanPointer(state);
          std::exit(0);
        },
        ::testing::ExitedWithCode(100), "")
        << size;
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
    EXPECT_EXIT(
        {
          LoadScanPointer(state);
          std::exit(0);
        },
        ::testing::ExitedWithCode(c.Error), "");
    EXPECT_FALSE(fs::exists(run.Path / "korvan.num"));
  }
}

}  // namespace
}  // namespace reporter
