/*
 * Pads texts with blanks and splits a text into tokens. The padding functions hand CharLine the
 * missing width even when it is negative and rely on it to return nothing then.
 */
#include "shared/text_layout.h"

namespace shared {

std::string CharLine(char c, int n) { return n > 0 ? std::string(static_cast<size_t>(n), c) : ""; }

std::string CentreText(std::string_view text, int width) {
  int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  // The division rounds down, so an odd blank goes behind: width 7 and length 2 give 2 before and
  // 3 behind.
  int before = (width - length) / 2;
  return CharLine(' ', before) + std::string(text) + CharLine(' ', width - length - before);
}

std::string RightJustify(std::string_view text, int width) {
  return CharLine(' ', width - static_cast<int>(text.size())) + std::string(text);
}

std::string LeftJustify(std::string_view text, int width) {
  return std::string(text) + CharLine(' ', width - static_cast<int>(text.size()));
}

std::string NextToken(std::string_view text, std::string_view delimiters, int& position) {
  size_t start = position <= 0 ? 0 : static_cast<size_t>(position - 1);
  if (start >= text.size()) {
    position = 0;
    return "";
  }
  size_t found = text.find_first_of(delimiters, start);
  if (found == std::string_view::npos) {
    position = 0;
    return std::string(text.substr(start));
  }
  // In "2:280" the delimiter has index 1, so the next call starts at position 3.
  position = static_cast<int>(found) + 2;  // 1-based, one past the delimiter
  return std::string(text.substr(start, found - start));
}

}  // namespace shared
