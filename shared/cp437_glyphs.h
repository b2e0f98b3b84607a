// How a code-page-437 byte looks on a UTF-8 terminal, and the way back for typed keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace cp437 {

// The UTF-8 text of the glyph of `byte`: the PC's picture glyphs for 0x01 to 0x1F and
// 0x7F, the code page's letters, lines and shades for 0x80 to 0xFE, a blank for 0x00
// and 0xFF. Never a control character.
std::string_view GlyphUtf8(uint8_t byte);

// The ASCII stand-in of the glyph of `byte`, for a terminal whose character set is not
// UTF-8: lines and corners as "-", "|" and "+", blocks and the dark shade as "#", the
// light and medium shades as ":", letters with accents as the plain letter, arrows as
// "<", ">", "^" and "v", every other glyph as "?". Always one printable byte.
std::string_view GlyphAscii(uint8_t byte);

// GlyphUtf8 or GlyphAscii.
inline std::string_view Glyph(uint8_t byte, bool utf8) {
  return utf8 ? GlyphUtf8(byte) : GlyphAscii(byte);
}

// The code point that GlyphUtf8 encodes.
char32_t GlyphCodePoint(uint8_t byte);

// True for the picture glyphs of the control bytes, whose width terminals disagree on.
bool IsPictureGlyph(uint8_t byte);

// The byte 0x80 to 0xFE whose glyph is `codePoint`, or 0 when the code page has none.
uint8_t Cp437FromCodePoint(char32_t codePoint);

}  // namespace cp437
