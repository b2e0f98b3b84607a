// The character picture and free-memory box on rows 1 to 4 of KORVANEX and KORVACFG.
#pragma once

#include <cstdint>
#include <string>

namespace frame {

// The decimal digits of value, "-" in front when negative, no padding.
std::string IntToText(int32_t value);

// Draws the picture with its shadow and the memory box with its shadow, without moving
// the cursor or clearing anything, then puts the cursor at column 1, row 5.
void DrawStatusHeader();
// The same with a given free-memory figure (tests).
void DrawStatusHeader(int64_t freeBytes);

}  // namespace frame
