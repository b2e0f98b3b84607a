/*
 * Pads numbers and texts on the left and frames headings for the reports. The two appending
 * functions write into the caller's line, while the others return a new string.
 */
#include "shared/report_layout.h"

#include <charconv>

#include "shared/text_layout.h"

namespace shared {

std::string NumberText(uint32_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

void AppendNumberText(std::string& line, uint32_t value, size_t width) {
  // Ten digits hold the largest value, 4294967295, so the conversion cannot run out of room.
  char digits[10];
  const size_t count =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  AppendRightJustified(line, std::string_view(digits, count), width);
}

void AppendRightJustified(std::string& line, std::string_view text, size_t width) {
  if (text.size() < width) line.append(width - text.size(), ' ');
  line.append(text);
}

std::string FramedLine(std::string_view text, int frameWidth) {
  // The stars take two columns: a frame of 80 centres the text in 78.
  return "*" + CentreText(text, frameWidth - 2) + "*";
}

}  // namespace shared
