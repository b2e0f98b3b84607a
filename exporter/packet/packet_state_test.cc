/*
 * Checks the kept record as bytes in memory and as a file in a scratch folder, then the two values
 * computed around it. Encoding is compared with literal bytes as well as decoded back, since a
 * round trip alone would not notice an offset changed on both sides. The serial and check value
 * tests run through tables, where a failure prints its case name or index.
 */
#include "exporter/packet/packet_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace exporter {
namespace {

TEST(PacketStateTest, TheRecordByteByByteAndTooShortOnes) {
  const PacketState state{true, 0x5f3a21c3, true, 0x5f3a21c0, 0xA1B2C3D4};
  const auto bytes = EncodePacketState(state);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
            (std::vector<uint8_t>{0xC3, 0x21, 0x3A, 0x5F, 0xC0, 0x21, 0x3A, 0x5F, 0xD4, 0xC3, 0xB2,
                                  0xA1, 1, 0, 0, 0}));
  const PacketState back = DecodePacketState(bytes);
  EXPECT_TRUE(back.Kept);
  EXPECT_EQ(back.NextSerial, state.NextSerial);
  EXPECT_TRUE(back.HasPacket);
  EXPECT_EQ(back.PacketNumber, state.PacketNumber);
  EXPECT_EQ(back.TalliesCrc, state.TalliesCrc);
  // Cut anywhere, it is no record; what follows a whole one is not looked at.
  for (size_t size = 0; size < kPacketStateSize; ++size)
    EXPECT_FALSE(DecodePacketState(std::span(bytes).first(size)).Kept) << size;
  std::vector<uint8_t> longer(bytes.begin(), bytes.end());
  longer.resize(40, 0xEE);
  EXPECT_EQ(DecodePacketState(longer).NextSerial, 0x5f3a21c3u);
  // Only a 1 says that a packet is named.
  std::vector<uint8_t> unnamed(bytes.begin(), bytes.end());
  // Offset 12 is HasPacket; a value other than 1 drops the packet's two fields, but the serial
  // still counts.
  unnamed[12] = 2;
  EXPECT_FALSE(DecodePacketState(unnamed).HasPacket);
  EXPECT_EQ(DecodePacketState(unnamed).NextSerial, 0x5f3a21c3u);
}

TEST(PacketStateTest, TheKeptSerialWinsOverAClockThatIsBehindIt) {
  struct Case {
    const char* Name;
    uint32_t Clock;
    bool Kept;
    uint32_t Next;
    uint32_t First;
  };
  // The clock a year back is 20 serials a second for 31536000 seconds, 630720000 in all. That is
  // below 2^31, so the signed difference still finds the kept serial later, though the unsigned
  // subtraction from 5000 wraps.
  const Case cases[] = {
      {"nothing kept", 1000, false, 5000, 1000},
      {"the clock is past the kept serial", 6000, true, 5000, 6000},
      {"the clock is on it", 5000, true, 5000, 5000},
      {"runs closer together than their serials", 4990, true, 5000, 5000},
      {"a clock set back by a year", 5000 - 20 * 3600 * 24 * 365u, true, 5000, 5000},
      {"the kept serial came round past 2^32", 0xFFFFFFF0, true, 3, 3},
      {"the clock came round past it", 3, true, 0xFFFFFFF0, 3},
  };
  for (const Case& c : cases) {
    PacketState state;
    state.Kept = c.Kept;
    state.NextSerial = c.Next;
    EXPECT_EQ(FirstFreeSerial(c.Clock, state), c.First) << c.Name;
  }
}

TEST(PacketStateTest, WrittenAndReadBackInTheWorkingFolder) {
  // Made before the first read, since kPacketStateName has no folder and is looked up in the
  // working one.
  suite_test::ScratchFolder folder;
  EXPECT_FALSE(ReadPacketState().Kept);  // no file yet
  WritePacketState({true, 42, false, 0, 0});
  EXPECT_EQ(suite_test::ReadBytes(kPacketStateName).size(), kPacketStateSize);
  const PacketState read = ReadPacketState();
  EXPECT_TRUE(read.Kept);
  EXPECT_EQ(read.NextSerial, 42u);
  EXPECT_FALSE(read.HasPacket);
  // The record is the folder's one entry: the write leaves no temporary file behind.
  EXPECT_EQ(suite_test::AllEntriesOf("."), (std::set<std::string>{kPacketStateName}));
}

TEST(PacketStateTest, EveryCountChangesTheTalliesCheckValue) {
  BoardTallies board;
  board.Config.ReportStart = 740394;
  AreaTallies area;
  area.Name = "General";
  area.BoardNumber = 1;
  area.PeriodStart = 740394;
  area.HasTallyFile = true;
  shared::PosterRecord poster;
  poster.Name.Assign("Ann");
  poster.Posts = 2;
  poster.TextBlocks = 3;
  area.Records.push_back(poster);
  board.Areas.push_back(area);
  const uint32_t base = TalliesCrcOf(board);
  // Today and GeneratedAt stay out of the value; with them in it, a new day alone would look like
  // new tallies and be posted again.
  board.Today += 7;  // another day, nothing counted
  board.GeneratedAt = "later";
  EXPECT_EQ(TalliesCrcOf(board), base);
  // HasTallyFile is cleared with the records left in place, which shows that the flag counts by
  // itself. A repeated record or area must change the value too.
  const std::vector<void (*)(BoardTallies&)> changes = {
      [](BoardTallies& b) { ++b.Areas[0].Records[0].Posts; },
      [](BoardTallies& b) { ++b.Areas[0].Records[0].TextBlocks; },
      [](BoardTallies& b) { b.Areas[0].Records[0].Name.Assign("Bob"); },
      [](BoardTallies& b) { b.Areas[0].Records.push_back(b.Areas[0].Records[0]); },
      [](BoardTallies& b) { b.Areas[0].PeriodStart = 740400; },
      [](BoardTallies& b) { b.Config.ReportStart = 740400; },
      [](BoardTallies& b) { b.Areas[0].HasTallyFile = false; },
      [](BoardTallies& b) { b.Areas.push_back(b.Areas[0]); },
  };
  for (size_t k = 0; k < changes.size(); ++k) {
    // Each change gets a fresh copy, so that none can hide or cause the effect of another.
    BoardTallies changed = board;
    changes[k](changed);
    EXPECT_NE(TalliesCrcOf(changed), base) << k;
  }
}

}  // namespace
}  // namespace exporter
