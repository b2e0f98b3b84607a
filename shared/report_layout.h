// Text pieces of the area report and the summary report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// A number in decimal with blanks in front up to `width`; never cut.
std::string NumberText(uint32_t value, int width);
// A framed heading line `frameWidth` characters wide: "*", the text centred between
// the two stars, "*". A text that does not fit is not cut, so the line grows.
std::string FramedLine(std::string_view text, int frameWidth);

}  // namespace shared
