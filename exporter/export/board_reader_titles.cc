#include "exporter/export/board_reader_titles.h"

#include <string_view>

#include "shared/area_list.h"

namespace exporter {
namespace {

// As the area list's reader: blanks and control bytes are filler; a name field is the
// first 21 characters behind the number word.
constexpr int kLastFillerCode = 32;
constexpr size_t kNameFieldWidth = 21;

bool IsFiller(int c) { return c != dos::TextReader::kEnd && c <= kLastFillerCode; }

std::string_view Trimmed(std::string_view text) {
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
    if (shared::KeptAreaName(std::string_view(rest).substr(0, kNameFieldWidth)).empty()) continue;
    titles.emplace_back(Trimmed(rest).substr(0, kAreaTitleLength));
  }
  return titles;
}

}  // namespace exporter
