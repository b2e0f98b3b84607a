#include "shared/config_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace shared {
namespace {

using Bytes6 = std::array<uint8_t, 6>;

Real6 R(Bytes6 bytes) { return Real6{bytes}; }

struct Real6Case {
  double Value;
  Bytes6 Bytes;
};

// Exact values: exponent biased by 129, sign in bit 7 of the last byte.
const Real6Case kReal6Cases[] = {
    {0.0, {0, 0, 0, 0, 0, 0}},
    {1.0, {0x81, 0, 0, 0, 0, 0}},
    {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {0.5, {0x80, 0, 0, 0, 0, 0}},
    {2.0, {0x82, 0, 0, 0, 0, 0}},
    {3.0, {0x82, 0, 0, 0, 0, 0x40}},
    {10.0, {0x84, 0, 0, 0, 0, 0x20}},
    {-10.0, {0x84, 0, 0, 0, 0, 0xA0}},
    {1.0 + std::ldexp(1.0, -39), {0x81, 1, 0, 0, 0, 0}},
    {std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},
    {std::ldexp(2.0 - std::ldexp(1.0, -39), 126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
};

TEST(Real6Test, ExactValuesBothWays) {
  for (const Real6Case& c : kReal6Cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(DoubleToReal6(c.Value).Bytes, c.Bytes);
    EXPECT_EQ(Real6ToDouble(R(c.Bytes)), c.Value);
  }
}

TEST(Real6Test, VersionNumberIsTheNearestRealToOnePointFour) {
  Bytes6 expected{0x81, 0x33, 0x33, 0x33, 0x33, 0x33};
  EXPECT_EQ(DoubleToReal6(1.4).Bytes, expected);
  double stored = Real6ToDouble(R(expected));
  double step = std::ldexp(1.0, -39);
  EXPECT_LT(std::fabs(stored - 1.4), step / 2);
  EXPECT_NEAR(stored, 1.4, 1e-11);
}

TEST(Real6Test, RoundsToNearestAndCarriesIntoTheExponent) {
  double step = std::ldexp(1.0, -39);
  EXPECT_EQ(DoubleToReal6(1.0 + 0.4 * step).Bytes, (Bytes6{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DoubleToReal6(1.0 + 0.6 * step).Bytes, (Bytes6{0x81, 1, 0, 0, 0, 0}));
  // Just below 2: the fraction rounds up to 2^39 and becomes the next exponent.
  EXPECT_EQ(DoubleToReal6(2.0 - 0.25 * step).Bytes, (Bytes6{0x82, 0, 0, 0, 0, 0}));
}

TEST(Real6Test, ExponentZeroIsZeroWhateverTheFraction) {
  EXPECT_EQ(Real6ToDouble(R({0, 0x12, 0x34, 0x56, 0x78, 0x9A})), 0.0);
}

TEST(Real6Test, OutOfRangeValuesSaturate) {
  Bytes6 largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(DoubleToReal6(1e300).Bytes, largest);
  EXPECT_EQ(DoubleToReal6(std::numeric_limits<double>::infinity()).Bytes, largest);
  EXPECT_EQ(DoubleToReal6(1e-300).Bytes, (Bytes6{}));
  EXPECT_EQ(DoubleToReal6(std::nan("")).Bytes, (Bytes6{}));
  EXPECT_EQ(DoubleToReal6(std::ldexp(0.75, -128)).Bytes, (Bytes6{1, 0, 0, 0, 0, 0}));
}

std::array<uint8_t, kConfigRecordSize> Encoded(const ConfigRecord& record) {
  std::array<uint8_t, kConfigRecordSize> bytes{};
  EncodeConfigRecord(record, bytes);
  return bytes;
}

std::string TextAt(const std::array<uint8_t, kConfigRecordSize>& bytes, size_t offset) {
  return std::string(reinterpret_cast<const char*>(&bytes[offset + 1]), bytes[offset]);
}

TEST(ConfigRecordTest, NewFileBytes) {
  auto bytes = Encoded(NewConfigRecord(740394));
  EXPECT_EQ((Bytes6{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]}),
            (Bytes6{0x81, 0x33, 0x33, 0x33, 0x33, 0x33}));
  struct {
    size_t Offset;
    std::string_view Text;
  } texts[] = {
      {6, "Version"},
      {36, ""},
      {62, ""},
      {88, "()"},
      {114, ""},
      {144, "C:\\RA\\MSGBASE\\"},
      {170, "C:\\RA\\MSGBASE\\"},
      {196, "C:\\RA\\"},
      {222, "C:\\FD\\STAT\\"},
      {248, "C:\\FD\\STAT\\"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(TextAt(bytes, t.Offset), t.Text) << t.Offset;
    // Zeros behind the text, up to the end of the field.
    for (size_t i = t.Offset + 1 + t.Text.size(); i < t.Offset + 26; ++i)
      EXPECT_EQ(bytes[i], 0) << i;
  }
  EXPECT_EQ(bytes[144], 0x0E);
  EXPECT_EQ(ReadSigned32(bytes, 32), 727825);
  EXPECT_EQ(ReadSigned32(bytes, 140), 740394);
  EXPECT_EQ(bytes[274], 0);
  EXPECT_EQ(bytes[275], 0);
}

// The fixture writer lays the record out on its own; decoding what it wrote shows that
// every field sits at its offset.
TEST(ConfigRecordTest, DecodesEveryFieldAtItsOffset) {
  ConfigRecord written = fixture::TestConfig("Real Board Test", "2:280/100", 740394);
  written.Reserved274 = 0xBEEF;
  written.VersionDate = -5;
  auto folder = suite_test::MakeScratchFolder("config-fields");
  fixture::WriteConfig(folder / "korvanex.cfg", written);
  std::vector<uint8_t> file = suite_test::ReadBytes(folder / "korvanex.cfg");
  ASSERT_EQ(file.size(), kConfigRecordSize);
  ConfigRecord record = DecodeConfigRecord(
      std::span<const uint8_t, kConfigRecordSize>(file.data(), kConfigRecordSize));
  EXPECT_EQ(Real6ToDouble(record.VersionNumber), Real6ToDouble(DoubleToReal6(1.4)));
  EXPECT_EQ(record.VersionLabel.Text(), "Version");
  EXPECT_EQ(record.VersionDate, -5);
  EXPECT_EQ(record.OperatorName.Text(), "Pieter Bakker");
  EXPECT_EQ(record.BoardName.Text(), "Real Board Test");
  EXPECT_EQ(record.NetAddress.Text(), "2:280/100");
  EXPECT_EQ(record.CityAndState.Text(), "Harbour City, ZH");
  EXPECT_EQ(record.ReportStart, 740394);
  EXPECT_EQ(record.MessageBasePath.Text(), "msgbase");
  EXPECT_EQ(record.DataPath.Text(), "data");
  EXPECT_EQ(record.AreaListPath.Text(), "lists");
  EXPECT_EQ(record.AreaReportPath.Text(), "reports");
  EXPECT_EQ(record.SummaryPath.Text(), "reports");
  EXPECT_EQ(record.Reserved274, 0xBEEF);
  std::filesystem::remove_all(folder);
}

// Any 276 bytes, length bytes above 25 and leftovers behind the texts included, come
// back unchanged, so a rewrite of the record changes only what the program changed.
TEST(ConfigRecordTest, RecordWrittenBackIsByteExact) {
  std::array<uint8_t, kConfigRecordSize> bytes{};
  uint32_t state = 12345;
  for (uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  bytes[62] = 200;  // BoardName length far above the field
  bytes[88] = 26;   // NetAddress one above
  ConfigRecord record = DecodeConfigRecord(bytes);
  EXPECT_EQ(record.BoardName.Text().size(), 25u);
  EXPECT_EQ(record.NetAddress.Text().size(), 25u);
  EXPECT_EQ(Encoded(record), bytes);
  record.ReportStart = 740394;
  auto changed = Encoded(record);
  for (size_t i = 0; i < kConfigRecordSize; ++i) {
    if (i < 140 || i >= 144) {
      EXPECT_EQ(changed[i], bytes[i]) << i;
    }
  }
  EXPECT_EQ(ReadSigned32(changed, 140), 740394);
}

TEST(ConfigRecordTest, VersionLine) {
  ConfigRecord record = NewConfigRecord(0);
  EXPECT_EQ(VersionLine(record, ", "), "Version 1.40, Fri, Jul  3, 1992");
  record.VersionNumber = DoubleToReal6(12.5);
  record.VersionLabel.Assign("Release");
  EXPECT_EQ(VersionLine(record, " - "), "Release 12.50 - Fri, Jul  3, 1992");
  record.VersionNumber = DoubleToReal6(0.5);
  EXPECT_EQ(VersionLine(record, ""), "Release 0.50Fri, Jul  3, 1992");
}

TEST(ConfigRecordTest, StampVersionKeepsTheOtherFields) {
  ConfigRecord record = fixture::TestConfig("Board", "1:2/3", 700000);
  record.VersionLabel.Assign("Old");
  record.VersionDate = 1;
  StampVersion(record);
  EXPECT_EQ(VersionLine(record, ", "), "Version 1.40, Fri, Jul  3, 1992");
  EXPECT_EQ(record.BoardName.Text(), "Board");
  EXPECT_EQ(record.ReportStart, 700000);
}

}  // namespace
}  // namespace shared
