#include "exporter/export_fields.h"

#include <cmath>
#include <cstdio>

#include "console/glyphs.h"
#include "shared/calendar.h"

namespace exporter {
namespace {

// One full text block holds this many characters of text.
constexpr uint32_t kBlockCharacters = 255;

}  // namespace

std::string Utf8FromCp437(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) text += con::GlyphUtf8(static_cast<uint8_t>(c));
  return text;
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

std::optional<double> BlocksPerMessage(const reporter::PosterRecord& poster) {
  if (poster.Posts == 0) return std::nullopt;
  return std::round(100.0 * poster.TextBlocks / poster.Posts) / 100.0;
}

std::string BlocksPerMessageText(const reporter::PosterRecord& poster) {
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

uint32_t AverageSize(const reporter::PosterRecord& poster) {
  uint32_t messages = poster.Posts == 0 ? 1u : poster.Posts;
  return uint32_t{poster.TextBlocks} * kBlockCharacters / messages;
}

}  // namespace exporter
