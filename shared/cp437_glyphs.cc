/*
 * Turns a code-page-437 byte into a Unicode code point, UTF-8 text or one ASCII character, and
 * finds the byte again for a code point. GlyphCodePoint chooses the code point from the constant
 * tables; the UTF-8 table is filled from its 256 results on first use, so GlyphUtf8 is only a
 * lookup. GlyphAscii fills a second table from the two ASCII strings. Both return views into
 * tables that live until the program ends. The way back searches the same high table, so the two
 * directions agree.
 */
#include "shared/cp437_glyphs.h"

#include <array>
#include <string>

namespace cp437 {
namespace {

// The picture glyphs the PC shows for the bytes 0x00 to 0x1F (0x00 as a blank).
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Code page 437, bytes 0x80 to 0xFF; 0xFF (no-break space) is shown as a plain blank.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,
};

// ASCII stand-ins of the glyphs 0x80 to 0xFF, one character each, and of the picture
// glyphs 0x00 to 0x1F.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"       // 0x80
    "EaAooouuyOUcLYPf"       // 0x90
    "aiounNao\?--\?\?!<>"    // 0xA0
    "::#|++++++|+++++"       // 0xB0
    "++++-++++++++-++"       // 0xC0
    "+++++++++++#####"       // 0xD0
    "aBGpSsutFOOd\?fe\?"     // 0xE0
    "=\?><\?\?/~o..\?n2# ";  // 0xF0
constexpr std::string_view kLowAscii =
    " \?\?\?\?\?\?*\?o\?\?\?\?\?*"  // 0x00
    "><\?\?\?\?\?\?^v><\?-^v";      // 0x10
// GlyphAscii indexes both strings directly, so a lost or extra character has to fail the build.
// Each \? counts as one character.
static_assert(kHighAscii.size() == 128 && kLowAscii.size() == 32);

// Handles code points up to 0xFFFF, which covers the tables here; there is no four-byte form. For
// example, 0x00E4 gives C3 A4 and 0x2591 gives E2 96 91.
std::string EncodeUtf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

const std::array<std::string, 256>& GlyphTable() {
  // Built once, on the first call, and never changed afterwards, which keeps the views that
  // GlyphUtf8 hands out valid.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b)
      t[static_cast<size_t>(b)] = EncodeUtf8(GlyphCodePoint(static_cast<uint8_t>(b)));
    return t;
  }();
  return table;
}

}  // namespace

char32_t GlyphCodePoint(uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  // 0x7F lies in neither table, so it needs its own case; 0x20 to 0x7E fall through as their own
  // code points.
  if (byte == 0x7F) return 0x2302;
  if (byte >= 0x80) return kHighGlyphs[static_cast<size_t>(byte - 0x80)];
  return byte;
}

std::string_view GlyphUtf8(uint8_t byte) { return GlyphTable()[byte]; }

std::string_view GlyphAscii(uint8_t byte) {
  // The returned view points into this array, so it has to be static. No zero byte follows the
  // character, so the view's data can't be used as a C string.
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (size_t b = 0; b < 256; ++b) {
      t[b] = b < 0x20    ? kLowAscii[b]
             : b == 0x7F ? '?'
             : b >= 0x80 ? kHighAscii[b - 0x80]
                         : static_cast<char>(b);
    }
    return t;
  }();
  return std::string_view(&table[byte], 1);
}

// 0x00 is left out because its glyph is a plain blank.
bool IsPictureGlyph(uint8_t byte) { return (byte >= 0x01 && byte < 0x20) || byte == 0x7F; }

uint8_t Cp437FromCodePoint(char32_t codePoint) {
  // The loop stops before the last entry, the blank of 0xFF, so a typed space gives 0 and not
  // 0xFF. As an example, 0x00E4 is found at index 4 and gives 0x84. ASCII characters and the low
  // picture glyphs give 0 too.
  for (size_t i = 0; i + 1 < kHighGlyphs.size(); ++i) {
    if (kHighGlyphs[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
  }
  return 0;
}

}  // namespace cp437
