// The 276-byte configuration record: its byte layout, the new-file values and the
// version line built from its stamp.
#include "shared/config_record.h"

#include <cstdio>

#include "shared/calendar.h"

namespace shared {
namespace {

constexpr size_t kReal6Size = 6;
constexpr size_t kDayNumberSize = 4;
constexpr size_t kWordSize = 2;

constexpr size_t kVersionNumberOffset = 0;
constexpr size_t kVersionLabelOffset = kVersionNumberOffset + kReal6Size;       // 6
constexpr size_t kVersionDateOffset = kVersionLabelOffset + Text25::kSize;      // 32
constexpr size_t kOperatorNameOffset = kVersionDateOffset + kDayNumberSize;     // 36
constexpr size_t kBoardNameOffset = kOperatorNameOffset + Text25::kSize;        // 62
constexpr size_t kNetAddressOffset = kBoardNameOffset + Text25::kSize;          // 88
constexpr size_t kCityAndStateOffset = kNetAddressOffset + Text25::kSize;       // 114
constexpr size_t kReportStartOffset = kCityAndStateOffset + Text25::kSize;      // 140
constexpr size_t kMessageBasePathOffset = kReportStartOffset + kDayNumberSize;  // 144
constexpr size_t kDataPathOffset = kMessageBasePathOffset + Text25::kSize;      // 170
constexpr size_t kAreaListPathOffset = kDataPathOffset + Text25::kSize;         // 196
constexpr size_t kAreaReportPathOffset = kAreaListPathOffset + Text25::kSize;   // 222
constexpr size_t kSummaryPathOffset = kAreaReportPathOffset + Text25::kSize;    // 248
constexpr size_t kReserved274Offset = kSummaryPathOffset + Text25::kSize;       // 274
static_assert(kReserved274Offset == 274);
static_assert(kReserved274Offset + kWordSize == kConfigRecordSize,
              "the fields of the configuration record add up to 276 bytes");

// The stamp of this configuration program: 1.40, "Version", 3 July 1992.
const Real6 kVersionNumber = DoubleToReal6(1.40);
constexpr std::string_view kVersionLabel = "Version";
constexpr int32_t kVersionDate = 727825;

// The directories of a new file; they end in "\" until the operator edits them.
constexpr std::string_view kDefaultMessageBasePath = "C:\\RA\\MSGBASE\\";
constexpr std::string_view kDefaultAreaListPath = "C:\\RA\\";
constexpr std::string_view kDefaultReportPath = "C:\\FD\\STAT\\";

Text25 DecodeText25(std::span<const uint8_t> bytes, size_t offset) {
  return DecodePascalString<25>(bytes, offset);
}

}  // namespace

ConfigRecord DecodeConfigRecord(std::span<const uint8_t, kConfigRecordSize> bytes) {
  ConfigRecord record;
  for (size_t i = 0; i < kReal6Size; ++i) {
    record.VersionNumber.Bytes[i] = bytes[kVersionNumberOffset + i];
  }
  record.VersionLabel = DecodeText25(bytes, kVersionLabelOffset);
  record.VersionDate = ReadSigned32(bytes, kVersionDateOffset);
  record.OperatorName = DecodeText25(bytes, kOperatorNameOffset);
  record.BoardName = DecodeText25(bytes, kBoardNameOffset);
  record.NetAddress = DecodeText25(bytes, kNetAddressOffset);
  record.CityAndState = DecodeText25(bytes, kCityAndStateOffset);
  record.ReportStart = ReadSigned32(bytes, kReportStartOffset);
  record.MessageBasePath = DecodeText25(bytes, kMessageBasePathOffset);
  record.DataPath = DecodeText25(bytes, kDataPathOffset);
  record.AreaListPath = DecodeText25(bytes, kAreaListPathOffset);
  record.AreaReportPath = DecodeText25(bytes, kAreaReportPathOffset);
  record.SummaryPath = DecodeText25(bytes, kSummaryPathOffset);
  record.Reserved274 = Read16(bytes, kReserved274Offset);
  return record;
}

// Writes every byte as the record holds it, so a record read and written back is the
// same 276 bytes (the length bytes above 25 and the bytes behind each text included).
void EncodeConfigRecord(const ConfigRecord& record, std::span<uint8_t, kConfigRecordSize> bytes) {
  for (size_t i = 0; i < kReal6Size; ++i) {
    bytes[kVersionNumberOffset + i] = record.VersionNumber.Bytes[i];
  }
  EncodePascalString(record.VersionLabel, bytes, kVersionLabelOffset);
  Write32(bytes, kVersionDateOffset, static_cast<uint32_t>(record.VersionDate));
  EncodePascalString(record.OperatorName, bytes, kOperatorNameOffset);
  EncodePascalString(record.BoardName, bytes, kBoardNameOffset);
  EncodePascalString(record.NetAddress, bytes, kNetAddressOffset);
  EncodePascalString(record.CityAndState, bytes, kCityAndStateOffset);
  Write32(bytes, kReportStartOffset, static_cast<uint32_t>(record.ReportStart));
  EncodePascalString(record.MessageBasePath, bytes, kMessageBasePathOffset);
  EncodePascalString(record.DataPath, bytes, kDataPathOffset);
  EncodePascalString(record.AreaListPath, bytes, kAreaListPathOffset);
  EncodePascalString(record.AreaReportPath, bytes, kAreaReportPathOffset);
  EncodePascalString(record.SummaryPath, bytes, kSummaryPathOffset);
  Write16(bytes, kReserved274Offset, record.Reserved274);
}

void StampVersion(ConfigRecord& record) {
  record.VersionNumber = kVersionNumber;
  record.VersionLabel.Assign(kVersionLabel);
  record.VersionDate = kVersionDate;
}

ConfigRecord NewConfigRecord(int32_t today) {
  ConfigRecord record;
  StampVersion(record);
  record.NetAddress.Assign("()");
  record.ReportStart = today;
  record.MessageBasePath.Assign(kDefaultMessageBasePath);
  record.DataPath.Assign(kDefaultMessageBasePath);
  record.AreaListPath.Assign(kDefaultAreaListPath);
  record.AreaReportPath.Assign(kDefaultReportPath);
  record.SummaryPath.Assign(kDefaultReportPath);
  record.Reserved274 = 0;
  return record;
}

std::string VersionLine(const ConfigRecord& record, std::string_view separator) {
  char number[64];
  std::snprintf(number, sizeof number, "%4.2f", Real6ToDouble(record.VersionNumber));
  std::string line = record.VersionLabel.Text();
  line += ' ';
  line += number;
  line += separator;
  line += DateText(record.VersionDate);
  return line;
}

}  // namespace shared
