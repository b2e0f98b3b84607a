// Text pieces of the area report and the summary report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// A number in decimal with blanks in front up to `width`; never cut.
std::string NumberText(uint32_t value, int width);
// The same, appended to `line`.
void AppendNumberText(std::string& line, uint32_t value, size_t width);
// `text` appended to `line` with blanks in front up to `width`; never cut.
void AppendRightJustified(std::string& line, std::string_view text, size_t width);
// A framed heading line `frameWidth` characters wide: "*", the text centred between
// the two stars, "*". A text that does not fit is not cut, so the line grows.
std::string FramedLine(std::string_view text, int frameWidth);

}  // namespace shared
