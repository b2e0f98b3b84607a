// The area list reader: two header lines, then per line a board number word and a name
// field from which only the letters and digits are kept.
#include "shared/area_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/names/dos_names.h"
#include "shared/area_entry.h"
#include "shared/configured_folders.h"

namespace shared {
namespace {

// The name field is read as a string of this many characters at most; the rest of the
// line is skipped unread.
constexpr size_t kNameFieldWidth = 21;
constexpr size_t kAreaNameLength = 15;
constexpr int kLastFillerCode = 32;

bool IsFiller(int c) { return c != dos::TextReader::kEnd && c <= kLastFillerCode; }
bool IsWordCharacter(int c) { return c != dos::TextReader::kEnd && c > kLastFillerCode; }

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decimal digits, at most 2147483647 in magnitude.
std::optional<uint32_t> ParseDecimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > 2147483647u) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

// Hexadecimal digits whose value fits in 32 bits (leading zeros don't count).
std::optional<uint32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

// A whole number word: optional sign, then decimal digits or "$" and hex digits. The
// result is the 32-bit pattern of the value (a negative number in two's complement).
std::optional<uint32_t> ParseNumberWord(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
    negative = word[0] == '-';
    word.remove_prefix(1);
  }
  std::optional<uint32_t> magnitude;
  if (!word.empty() && word[0] == '$') {
    magnitude = ParseHex(word.substr(1));
  } else {
    magnitude = ParseDecimal(word);
  }
  if (!magnitude) return std::nullopt;
  return negative ? static_cast<uint32_t>(0u - *magnitude) : *magnitude;
}

// The letters and digits of a name field, in their order and case, the first 15 of them.
std::string KeptAreaName(std::string_view nameField) {
  std::string name;
  for (char c : nameField) {
    if (name.size() == kAreaNameLength) break;
    if (IsAsciiLetterOrDigit(static_cast<unsigned char>(c))) name.push_back(c);
  }
  return name;
}

namespace {

// Skips the filler (line ends included) and reads the number word; an end of the file
// before any word gives the value 0.
uint32_t ReadBoardValue(dos::TextReader& reader, const dos::Site& where) {
  while (IsFiller(reader.Peek())) reader.Get();
  std::string word;
  while (IsWordCharacter(reader.Peek())) word.push_back(static_cast<char>(reader.Get()));
  if (word.empty()) return 0;
  std::optional<uint32_t> value = ParseNumberWord(word);
  if (!value) {
    reader.StopAtLine(dos::kInvalidNumericFormat,
                      "\"" + word +
                          "\" is not a whole number, and an area line begins with its "
                          "board number",
                      where);
  }
  return *value;
}

std::string ReadNameField(dos::TextReader& reader) {
  std::string field;
  while (field.size() < kNameFieldWidth && !reader.AtLineEnd()) {
    field.push_back(static_cast<char>(reader.Get()));
  }
  return field;
}

}  // namespace

// Once `capacity` items are read, the rest of the file is not looked at: the further
// lines are ignored, whatever they hold.
std::vector<AreaListItem> ParseAreaList(dos::TextReader& reader, size_t capacity,
                                        const dos::Site& where) {
  std::vector<AreaListItem> items;
  reader.SkipLine();
  reader.SkipLine();
  while (!reader.AtEnd() && items.size() < capacity) {
    uint32_t value = ReadBoardValue(reader, where);
    std::string nameField = ReadNameField(reader);
    reader.SkipLine();
    std::string name = KeptAreaName(nameField);
    if (name.empty()) continue;
    items.push_back(AreaListItem{name, static_cast<uint16_t>(value & 0xFFu)});
  }
  return items;
}

std::string AreaListFileName(std::string_view areaListPath) {
  std::string preferred = FileInDirectory(areaListPath, "\\AREAS.RPT");
  // TALVERIN writes AREAS.RPT; the others only read it. One that is there is the list,
  // also when this user may only read it, and one that can't be read is named by the
  // stop rather than passed over for a stale AREAS.BBS.
  const dos::ResolvedName name = dos::ResolveDosName(preferred);
  if (name.Error == 0 && name.Exists) return preferred;
  return FileInDirectory(areaListPath, "\\AREAS.BBS");
}

dos::TextReader OpenAreaList(std::string_view areaListPath, const dos::Site& where) {
  return dos::TextReader::Open(AreaListFileName(areaListPath), where);
}

std::vector<AreaListItem> ReadAreaList(dos::TextReader& reader, const dos::Site& where) {
  return ParseAreaList(reader, static_cast<size_t>(kAreaCount), where);
}

}  // namespace shared
