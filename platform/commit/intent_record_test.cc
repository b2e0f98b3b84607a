// The intent record's bytes: what is whole decodes to what was written, and nothing else
// decodes at all.
#include "platform/commit/intent_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dos {
namespace {

// Checks that encoded records come back equal and that altered ones are refused, mostly by
// damaging one sample of three entries. Cuts and flipped bits leave the stored checksum as it was,
// while the field cases renew it, so that they reach the checks behind it. Salvage is run on every
// prefix of the sample. The cases work on bytes in memory and touch no file.
IntentRecord ThreeReplacements() {
  return {{{"./.kvx~korvan.num.41.1", "./korvan.num"},
           {"data/.kvx~GENERALC.dat.41.2", "data/GENERALC.dat"},
           {"/srv/bbs/reports/.kvx~SUMMARY.RPT.41.3", "/srv/bbs/reports/SUMMARY.RPT"}}};
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (size_t k = 0; k < 4; ++k) bytes[offset + k] = static_cast<uint8_t>(value >> (8 * k));
}

// Sets a field and puts a checksum over the result, so that only the field is wrong.
std::vector<uint8_t> WithField(std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
  Put32(bytes, offset, value);
  // The last four bytes are the checksum's own place, so it is taken over what stands before them.
  const size_t body = bytes.size() - 4;
  Put32(bytes, body, Crc32(std::span(bytes).first(body)));
  return bytes;
}

TEST(IntentRecordCodec, Crc32IsTheCommonCheckValue) {
  // The well-known check value of this CRC for the nine digits; for empty input the two inversions
  // cancel to 0.
  EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc32({}), 0u);
}

TEST(IntentRecordCodec, RoundTrips) {
  // The 300-byte names need both bytes of the path length, and \xe9 tests a byte above 0x7F, which
  // may be negative as a char.
  const IntentRecord cases[] = {
      {},
      ThreeReplacements(),
      {{{"./.kvx~" + std::string(300, 'n') + ".7.1", "./" + std::string(300, 'n')}}},
      {{{"./.kvx~na\xe9me with blanks.7.1", "./na\xe9me with blanks", 1u << 20, 0xDEADBEEFu}}},
      {{{"./.kvx~korvan.num.7.1", "./korvan.num"}}, /*Proven=*/false},  // the earlier layout
      {{}, /*Proven=*/false},
  };
  for (const IntentRecord& record : cases) {
    std::vector<uint8_t> bytes = EncodeIntentRecord(record);
    std::optional<IntentRecord> decoded = DecodeIntentRecord(bytes);
    ASSERT_TRUE(decoded) << record.Entries.size() << " entries";
    EXPECT_EQ(*decoded, record);
  }
}

TEST(IntentRecordCodec, EveryTruncationAndEveryLongerFileIsTorn) {
  const std::vector<uint8_t> whole = EncodeIntentRecord(ThreeReplacements());
  // Lengths below 16 must be turned away before the header fields are read.
  for (size_t length = 0; length < whole.size(); ++length)
    EXPECT_FALSE(DecodeIntentRecord(std::span(whole).first(length))) << length;
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  EXPECT_FALSE(DecodeIntentRecord(longer));
}

// No single flip can turn one magic into the other: J (0x4A) and I (0x49) differ in two bits.
TEST(IntentRecordCodec, EveryFlippedBitIsTorn) {
  const std::vector<uint8_t> whole = EncodeIntentRecord(ThreeReplacements());
  for (size_t offset = 0; offset < whole.size(); ++offset) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<uint8_t> damaged = whole;
      damaged[offset] = static_cast<uint8_t>(damaged[offset] ^ (1u << bit));
      EXPECT_FALSE(DecodeIntentRecord(damaged)) << offset << " bit " << bit;
    }
  }
}

TEST(IntentRecordCodec, AbsurdCountsAndLengthsAreRejectedEvenWithAGoodChecksum) {
  const std::vector<uint8_t> whole = EncodeIntentRecord(ThreeReplacements());
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  std::vector<uint8_t> longPath = whole;
  longPath[12] = 0xFF;  // the first temporary path claims 65535 bytes
  longPath[13] = 0xFF;
  // A count of 4 is small enough for the bound on counts and fails only because three entries are
  // read. The last case writes the true count of 3 again, just to renew the checksum after the
  // path length was changed.
  const Case cases[] = {
      {"count of four billion", WithField(whole, 4, 0xFFFFFFFFu)},
      {"one entry more than written", WithField(whole, 4, 4)},
      {"one entry fewer than written", WithField(whole, 4, 2)},
      {"entries length of four billion", WithField(whole, 8, 0xFFFFFFFFu)},
      {"path running past the end", WithField(longPath, 4, 3)},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeIntentRecord(c.Bytes)) << c.Name;
}

TEST(IntentRecordCodec, OnlyTemporaryFilesBesideTheirTargetsAreAccepted) {
  // Encoding checks no paths and adds a good checksum, so each refusal comes from the paths: the
  // first three from the pair test, the last two from ReadPath. The explicit 14 keeps the string
  // from ending at its NUL.
  const IntentEntry cases[] = {
      {"./korvan.num.new", "./korvan.num"},                    // not a temporary file
      {"data/.kvx~GENERALC.dat.4.1", "reports/GENERALC.dat"},  // another folder
      {"./.kvx~a.4.1", "./.kvx~b.4.2"},                        // over a temporary file
      {std::string("./.kvx~a\0b.4.1", 14), "./ab"},            // a NUL byte
      {"", "./korvan.num"},
  };
  for (const IntentEntry& entry : cases) {
    EXPECT_FALSE(DecodeIntentRecord(EncodeIntentRecord({{entry}})))
        << entry.TempPath << " -> " << entry.TargetPath;
  }
}

TEST(IntentRecordCodec, SalvageKeepsTheWholeEntriesOfATornRecord) {
  const IntentRecord record = ThreeReplacements();
  const std::vector<uint8_t> whole = EncodeIntentRecord(record);
  size_t previous = 0;
  // Runs up to the full size, so the last round salvages the uncut record and must find all three
  // entries; a longer prefix may never yield fewer.
  for (size_t length = 0; length <= whole.size(); ++length) {
    std::vector<IntentEntry> salvaged = SalvageIntentEntries(std::span(whole).first(length));
    ASSERT_LE(salvaged.size(), record.Entries.size()) << length;
    EXPECT_GE(salvaged.size(), previous) << length;
    for (size_t k = 0; k < salvaged.size(); ++k) EXPECT_EQ(salvaged[k], record.Entries[k]);
    previous = salvaged.size();
  }
  EXPECT_EQ(previous, record.Entries.size());
  // A good magic is not enough: with less than a whole header there is nothing to salvage.
  EXPECT_TRUE(SalvageIntentEntries(Bytes("KVXJ\3\0\0\0")).empty());
}

}  // namespace
}  // namespace dos
