// The code page's glyphs: every byte has a printable one, and the way back finds the byte.
#include "shared/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <string_view>

namespace cp437 {
namespace {

TEST(Glyphs, CodePageTableHasNoControlCharacter) {
  EXPECT_EQ(GlyphUtf8(0xB0), "\u2591");
  EXPECT_EQ(GlyphUtf8(0xB1), "\u2592");
  EXPECT_EQ(GlyphUtf8(0xC9), "\u2554");
  EXPECT_EQ(GlyphUtf8(0xDA), "\u250C");
  EXPECT_EQ(GlyphUtf8(0x84), "\u00E4");
  EXPECT_EQ(GlyphUtf8(0x01), "\u263A");
  EXPECT_EQ(GlyphUtf8(0x1B), "\u2190");
  EXPECT_EQ(GlyphUtf8(0x7F), "\u2302");
  EXPECT_EQ(GlyphUtf8(0x00), " ");
  EXPECT_EQ(GlyphUtf8(0xFF), " ");
  EXPECT_EQ(GlyphUtf8('A'), "A");
  for (int b = 0; b < 256; ++b) {
    std::string_view glyph = GlyphUtf8(static_cast<uint8_t>(b));
    ASSERT_FALSE(glyph.empty()) << b;
    for (char c : glyph) {
      auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "byte " << b;
    }
    if (b >= 0x80 && b < 0xFF) {
      EXPECT_EQ(Cp437FromCodePoint(GlyphCodePoint(static_cast<uint8_t>(b))), b);
    }
  }
}

}  // namespace
}  // namespace cp437
