// korvanex.cfg: one ConfigRecord of 276 bytes, shared by all four programs.
//
//   offset  bytes  field
//        0      6  VersionNumber    Real6
//        6     26  VersionLabel     Text25
//       32      4  VersionDate      day number, signed 32-bit
//       36     26  OperatorName     Text25
//       62     26  BoardName        Text25
//       88     26  NetAddress       Text25
//      114     26  CityAndState     Text25
//      140      4  ReportStart      day number
//      144     26  MessageBasePath  Text25
//      170     26  DataPath         Text25
//      196     26  AreaListPath     Text25
//      222     26  AreaReportPath   Text25
//      248     26  SummaryPath      Text25
//      274      2  Reserved274      unsigned 16-bit
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/stop/dos_errors.h"
#include "shared/coding.h"

namespace shared {

using Text25 = PascalString<25>;

// The six-byte real: exponent byte biased by 129 (0 is the value 0), then a 40-bit
// little-endian field whose top bit is the sign and whose low 39 bits are the fraction.
struct Real6 {
  std::array<uint8_t, 6> Bytes{};
};
double Real6ToDouble(const Real6& value);
Real6 DoubleToReal6(double value);  // the nearest six-byte real

constexpr size_t kConfigRecordSize = 276;

struct ConfigRecord {
  Real6 VersionNumber;
  Text25 VersionLabel;
  int32_t VersionDate = 0;
  Text25 OperatorName;
  Text25 BoardName;
  Text25 NetAddress;
  Text25 CityAndState;
  int32_t ReportStart = 0;
  Text25 MessageBasePath;
  Text25 DataPath;
  Text25 AreaListPath;
  Text25 AreaReportPath;
  Text25 SummaryPath;
  uint16_t Reserved274 = 0;
};

ConfigRecord DecodeConfigRecord(std::span<const uint8_t, kConfigRecordSize> bytes);
void EncodeConfigRecord(const ConfigRecord& record, std::span<uint8_t, kConfigRecordSize> bytes);

// The record of a new file: stamp 1.40 / "Version" / 727825, NetAddress "()",
// ReportStart `today`, the default directories ending in "\", Reserved274 0.
ConfigRecord NewConfigRecord(int32_t today);
// Puts the version stamp of this configuration program into a record.
void StampVersion(ConfigRecord& record);

// "Version 1.40, Fri, Jul  3, 1992" pieces: the label, a blank, the number with two
// decimals right-aligned in 4, then `separator`, then the date text.
std::string VersionLine(const ConfigRecord& record, std::string_view separator);

}  // namespace shared
