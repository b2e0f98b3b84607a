// Text layout operations of the reports and the scan. Byte strings; never cut a text.
#pragma once

#include <string>
#include <string_view>

namespace shared {

// n copies of c (none for n <= 0).
std::string CharLine(char c, int n);
// (w - length) div 2 blanks, the text, the rest of the blanks; unchanged when w or longer.
std::string CentreText(std::string_view text, int width);
// Blanks in front up to the width; unchanged when the text is that long or longer.
std::string RightJustify(std::string_view text, int width);
// Blanks behind up to the width; unchanged when the text is that long or longer.
std::string LeftJustify(std::string_view text, int width);
// The next token of `text` at any character of `delimiters`, from `position` (1-based;
// 0 counts as 1). Moves the position past the delimiter, or to 0 after the last token.
std::string NextToken(std::string_view text, std::string_view delimiters, int& position);

}  // namespace shared
