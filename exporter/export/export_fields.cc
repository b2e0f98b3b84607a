#include "exporter/export/export_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shared/calendar.h"
#include "shared/cp437_glyphs.h"

namespace exporter {
namespace {

// One full text block holds this many characters of text.
constexpr uint32_t kBlockCharacters = 255;

}  // namespace

std::string Utf8FromCp437(std::string_view bytes) {
  std::string text;
  AppendUtf8FromCp437(text, bytes);
  return text;
}

namespace {

// The bytes that are their own glyphs and never escaped: printable ASCII but the quote
// and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (size_t b = 0x20; b < 0x7F; ++b) plain[b] = b != '"' && b != '\\';
  return plain;
}();

}  // namespace

void AppendUtf8FromCp437(std::string& out, std::string_view bytes, char escape,
                         std::string_view escaped) {
  // Each run of plain bytes goes in at once.
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = at;
    while (end < bytes.size() && kPlain[static_cast<uint8_t>(bytes[end])]) ++end;
    out.append(bytes.data() + at, end - at);
    if (end == bytes.size()) break;
    const char c = bytes[end];
    if (c == '"' || c == '\\') {
      if (escaped.find(c) != std::string_view::npos) out += escape;
      out += c;
    } else {
      out += cp437::GlyphUtf8(static_cast<uint8_t>(c));
    }
    at = end + 1;
  }
}

int32_t DayOfIso(std::string_view iso) {
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return 0;
  auto number = [&](size_t at, size_t length) {
    int value = 0;
    for (size_t k = at; k < at + length; ++k) {
      if (iso[k] < '0' || iso[k] > '9') return -1;
      value = value * 10 + (iso[k] - '0');
    }
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return shared::DayNumber(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                           static_cast<uint16_t>(day));
}

std::optional<std::string> IsoDate(int32_t dayNumber) {
  shared::CalendarDate date = shared::DayNumberToDate(dayNumber);
  if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
      date.Day > 31) {
    return std::nullopt;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{date.Year}, unsigned{date.Month},
                unsigned{date.Day});
  return std::string(text);
}

std::string Rfc3339Time(const dos::DateTime& local, long offsetSeconds) {
  // Offsets on Earth stay within a day.
  const long minutes = std::labs(offsetSeconds) / 60 % (24 * 60);
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u%c%02ld:%02ld",
                unsigned{local.Year}, unsigned{local.Month}, unsigned{local.Day},
                unsigned{local.Hour}, unsigned{local.Minute}, unsigned{local.Second},
                offsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

// The offset and zone name are the host's for the present moment; the date and time
// come from the suite's clock, so that a clock pinned for a test shows everywhere.
void StampGenerationTime(BoardTallies& board) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  long offset = 0;
  if (localtime_r(&now, &parts) != nullptr) {
    offset = parts.tm_gmtoff;
    board.GeneratedZone = parts.tm_zone != nullptr ? parts.tm_zone : "";
  }
  board.GeneratedAt = Rfc3339Time(dos::Now(), offset);
}

std::string GroupedNumber(uint64_t value) {
  std::string digits = std::to_string(value);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::optional<double> BlocksPerMessage(const shared::PosterRecord& poster) {
  if (poster.Posts == 0) return std::nullopt;
  return std::round(100.0 * poster.TextBlocks / poster.Posts) / 100.0;
}

std::string BlocksPerMessageText(const shared::PosterRecord& poster) {
  std::optional<double> value = BlocksPerMessage(poster);
  if (!value) return {};
  // The value is a whole number of hundredths; written from that number, as "%.2f"
  // would write it, without going through the formatted-output machinery per poster.
  const auto hundredths = static_cast<uint32_t>(std::lround(*value * 100.0));
  std::string text = std::to_string(hundredths / 100) + ".00";
  text[text.size() - 2] = static_cast<char>('0' + hundredths % 100 / 10);
  text[text.size() - 1] = static_cast<char>('0' + hundredths % 10);
  return text;
}

bool AppendBlocksPerMessageNumber(std::string& out, const shared::PosterRecord& poster) {
  std::optional<double> value = BlocksPerMessage(poster);
  if (!value) return false;
  // A whole number of hundredths below 6,553,501: its shortest decimal has at most two
  // places, and the library writes every such number without an exponent.
  const auto hundredths = static_cast<uint32_t>(std::lround(*value * 100.0));
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + hundredths % 100 / 10);
  if (hundredths % 10 != 0) *end++ = static_cast<char>('0' + hundredths % 10);
  out.append(digits, end);
  return true;
}

uint32_t AverageSize(const shared::PosterRecord& poster) {
  uint32_t messages = poster.Posts == 0 ? 1u : poster.Posts;
  return uint32_t{poster.TextBlocks} * kBlockCharacters / messages;
}

}  // namespace exporter
