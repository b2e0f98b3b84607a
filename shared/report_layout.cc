/*
 * Builds right-aligned numbers and star-framed headings as strings for fixed-width report lines.
 */
#include "shared/report_layout.h"

#include "shared/text_layout.h"

namespace shared {

std::string NumberText(uint32_t value, int width) {
  std::string digits = std::to_string(value);
  // Also covers zero and negative widths, so the size_t subtraction below cannot wrap.
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

std::string FramedLine(std::string_view text, int frameWidth) {
  return "*" + CentreText(text, frameWidth - 2) + "*";
}

}  // namespace shared
