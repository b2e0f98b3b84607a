/*
 * Collects the longer names shown for areas and boards. ReadAreaTitles walks a text reader handed
 * to it line by line, while ReadBoardNames finds, opens and closes its own file of fixed-size
 * records. ShownListTitle only respells one title, and nothing is kept between calls.
 */
#include "exporter/export/board_reader_titles.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/files/dos_files.h"
#include "platform/names/dos_names.h"
#include "shared/area_list.h"
#include "shared/board_record.h"
#include "shared/configured_folders.h"

namespace exporter {
namespace {

// As the area list's reader: blanks and control bytes are filler; a name field is the
// first 21 characters behind the number word.
constexpr int kLastFillerCode = 32;
constexpr size_t kNameFieldWidth = 21;

bool IsFiller(int c) { return c != dos::TextReader::kEnd && c <= kLastFillerCode; }

std::string_view Trimmed(std::string_view text) {
  // The cast matters where char is signed: byte 0x84 would be -124 and get trimmed as filler.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= kLastFillerCode)
    text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= kLastFillerCode)
    text.remove_suffix(1);
  return text;
}

// Skips the filler and the number word; the line's rest follows.
void SkipNumberWord(dos::TextReader& reader) {
  while (IsFiller(reader.Peek())) reader.Get();
  while (reader.Peek() != dos::TextReader::kEnd && !IsFiller(reader.Peek())) reader.Get();
}

}  // namespace

std::vector<std::string> ReadAreaTitles(dos::TextReader& reader, size_t count) {
  std::vector<std::string> titles;
  reader.SkipLine();
  reader.SkipLine();
  while (!reader.AtEnd() && titles.size() < count) {
    SkipNumberWord(reader);
    const std::string rest = reader.ReadLine();
    // The test takes the untrimmed rest, so blanks behind the number use up part of the 21
    // characters. A line skipped here but not by ParseAreaList would shift all later titles.
    if (shared::KeptAreaName(std::string_view(rest).substr(0, kNameFieldWidth)).empty()) continue;
    // Cutting follows trimming, so a 60th character that is a blank stays.
    titles.emplace_back(Trimmed(rest).substr(0, kAreaTitleLength));
  }
  return titles;
}

std::string ShownListTitle(std::string_view title) {
  std::string shown(title);
  // "Main_Hall" becomes "Main Hall", but "My_Area two" keeps its underscore.
  if (shown.find(' ') == std::string::npos) std::replace(shown.begin(), shown.end(), '_', ' ');
  return shown;
}

std::vector<std::string> ReadBoardNames(std::string_view areaListPath) {
  const std::string dosName = shared::FileInDirectory(areaListPath, "/MESSAGES.RA");
  std::string found;
  if (!dos::FindFirst(dosName, false, found)) return {};
  dos::File file = dos::OpenReadOnly(dosName);
  const std::vector<uint8_t> bytes = dos::ReadWholeFile(file);
  dos::Close(file);
  std::vector<std::string> names;
  const std::span<const uint8_t> all(bytes);
  for (size_t at = 0;
       names.size() < shared::kBoardCount && at + shared::kBoardRecordSize <= all.size();
       at += shared::kBoardRecordSize) {
    const std::string name =
        shared::DecodeBoardName(all.subspan(at).first<shared::kBoardRecordSize>());
    // Empty names are added too, so index 0 stays board 1.
    names.emplace_back(Trimmed(name).substr(0, kAreaTitleLength));
  }
  return names;
}

}  // namespace exporter
