// The screen of the console demo, drawn by the program and, for comparison, by the
// tests on the memory backend.
#pragma once

#include <cstdint>

namespace demo {

// The memory figure the demo shows, so that the header's cells are known.
constexpr int64_t kDemoFreeBytes = 412345;

// The status header, texts in several colours, picture glyphs and a framed window
// left on screen; ends with the cursor below them at column 1.
void DrawDemoScreen();

}  // namespace demo
