// The suite's own small files for test folders: korvanex.cfg, the area list,
// MESSAGES.RA, korvan.num and tally files.
#include <algorithm>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/raw_bytes.h"
#include "tests/support/file_reads.h"

namespace fixture {
namespace {

// The last field, a 16-bit word at offset 274, ends the record at 276.
constexpr size_t kConfigBytes = 276;
// One length byte and up to 127 characters, which is why WriteMessagesRa passes this size less one
// as the longest name.
constexpr size_t kBoardRecordBytes = 128;
constexpr size_t kBoardRecords = 200;
// The name takes 1 + 35 bytes, the address 1 + 25 and the two counters 2 each: 36 + 26 + 4 = 66.
constexpr size_t kPosterBytes = 66;

// A Text25 field exactly as the record holds it, length byte and all 25 bytes.
void PutText25(std::vector<uint8_t>& out, size_t offset, const shared::Text25& field) {
  out[offset] = field.Length;
  for (size_t i = 0; i < 25; ++i) out[offset + 1 + i] = field.Chars[i];
}

shared::Text25 Text25Of(std::string_view text) {
  shared::Text25 field;
  field.Assign(text);
  return field;
}

}  // namespace

shared::ConfigRecord TestConfig(std::string_view boardName, std::string_view netAddress,
                                int32_t reportStart) {
  shared::ConfigRecord record;
  record.VersionNumber.Bytes = {0x81, 0x33, 0x33, 0x33, 0x33, 0x33};  // 1.40
  record.VersionLabel = Text25Of("Version");
  record.VersionDate = 727825;
  record.OperatorName = Text25Of("Pieter Bakker");
  record.BoardName = Text25Of(boardName);
  record.NetAddress = Text25Of(netAddress);
  record.CityAndState = Text25Of("Harbour City, ZH");
  record.ReportStart = reportStart;
  record.MessageBasePath = Text25Of("msgbase");
  record.DataPath = Text25Of("data");
  record.AreaListPath = Text25Of("lists");
  record.AreaReportPath = Text25Of("reports");
  record.SummaryPath = Text25Of("reports");
  record.Reserved274 = 0;
  return record;
}

// Each field is placed at its own file offset instead of copying the struct, so padding in memory
// can't reach the file. The offsets leave no gaps: a Text25 takes 26 bytes, so VersionLabel at 6
// ends where VersionDate starts at 32, and that one's four bytes lead to OperatorName at 36. A
// field moved here moves all that follow.
std::vector<uint8_t> EncodeConfig(const shared::ConfigRecord& record) {
  std::vector<uint8_t> bytes(kConfigBytes, 0);
  std::copy(record.VersionNumber.Bytes.begin(), record.VersionNumber.Bytes.end(), bytes.begin());
  PutText25(bytes, 6, record.VersionLabel);
  raw::Put32(bytes.data(), 32, static_cast<uint32_t>(record.VersionDate));
  PutText25(bytes, 36, record.OperatorName);
  PutText25(bytes, 62, record.BoardName);
  PutText25(bytes, 88, record.NetAddress);
  PutText25(bytes, 114, record.CityAndState);
  raw::Put32(bytes.data(), 140, static_cast<uint32_t>(record.ReportStart));
  PutText25(bytes, 144, record.MessageBasePath);
  PutText25(bytes, 170, record.DataPath);
  PutText25(bytes, 196, record.AreaListPath);
  PutText25(bytes, 222, record.AreaReportPath);
  PutText25(bytes, 248, record.SummaryPath);
  raw::Put16(bytes.data(), 274, record.Reserved274);
  return bytes;
}

void WriteConfig(const std::filesystem::path& file, const shared::ConfigRecord& record) {
  WriteBytes(file, EncodeConfig(record));
}

void WriteAreaList(const std::filesystem::path& file, const std::vector<AreaLine>& areas) {
  std::string text = "; AREAS.BBS for the test board\r\n; board  area name\r\n";
  for (const AreaLine& area : areas) text += std::to_string(area.Board) + " " + area.Name + "\r\n";
  WriteBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

// Names longer than 127 characters are cut to fit their record.
void WriteMessagesRa(const std::filesystem::path& file, const std::vector<std::string>& names,
                     size_t totalSize) {
  // The buffer has room for all 200 records even when a shorter file is asked for, so the loop can
  // write each name whole. The resize below then cuts the file: 1000 bytes keep seven records (896
  // bytes) and 104 bytes of the eighth. A larger size leaves zeros after the last record.
  std::vector<uint8_t> bytes(std::max(totalSize, kBoardRecords * kBoardRecordBytes), 0);
  // Names past the 200th are dropped, as there is no record for them.
  for (size_t i = 0; i < names.size() && i < kBoardRecords; ++i) {
    raw::PutString(bytes.data(), i * kBoardRecordBytes, kBoardRecordBytes - 1, names[i]);
  }
  bytes.resize(totalSize);
  WriteBytes(file, bytes);
}

void WriteScanPointer(const std::filesystem::path& file, uint16_t pointer) {
  std::vector<uint8_t> bytes(2);
  raw::Put16(bytes.data(), 0, pointer);
  WriteBytes(file, bytes);
}

void WriteTallyFile(const std::filesystem::path& file, int32_t periodStart,
                    const std::vector<TallyPoster>& posters) {
  // Starting from zeros fixes the bytes behind short names and addresses. Without posters the file
  // is the four bytes of the period start alone.
  std::vector<uint8_t> bytes(4 + kPosterBytes * posters.size(), 0);
  raw::Put32(bytes.data(), 0, static_cast<uint32_t>(periodStart));
  for (size_t i = 0; i < posters.size(); ++i) {
    // Offsets below count from this record's start, past the period start: the second poster's
    // record begins at 4 + 66 = 70.
    uint8_t* record = bytes.data() + 4 + kPosterBytes * i;
    raw::PutString(record, 0, 35, posters[i].Name);
    raw::PutString(record, 36, 25, posters[i].Address);
    raw::Put16(record, 62, posters[i].Posts);
    raw::Put16(record, 64, posters[i].TextBlocks);
  }
  WriteBytes(file, bytes);
}

// The sub-folder names are fixed here and not taken from `config`, so a test that changes the
// record's paths has to make those folders itself.
void WriteTestFolder(const std::filesystem::path& folder, const shared::ConfigRecord& config,
                     const Board& board, const std::vector<AreaLine>& areas) {
  // "data" and "reports" stay empty here but must exist for whatever writes there later. Creating
  // them also creates `folder`, and folders already present are left alone.
  for (const char* sub : {"msgbase", "data", "lists", "reports"}) {
    std::filesystem::create_directories(folder / sub);
  }
  WriteConfig(folder / "korvanex.cfg", config);
  WriteMessageBase(folder / "msgbase", board);
  WriteAreaList(folder / "lists" / "AREAS.BBS", areas);
}

void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  suite_test::PutFile(file, suite_test::TextOf(bytes));
}

}  // namespace fixture
