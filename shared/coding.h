// Little-endian fields and length-prefixed strings of the suite's fixed-size records.
// Records are decoded byte by byte from spans of their exact size, never overlaid.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace shared {

inline uint16_t Read16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
inline int16_t ReadSigned16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<int16_t>(Read16(bytes, offset));
}
inline uint32_t Read32(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}
inline int32_t ReadSigned32(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<int32_t>(Read32(bytes, offset));
}
inline void Write16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline void Write32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A string[N] field: a length byte and N character bytes. The bytes behind the text are
// kept as read, so a record written back is byte for byte the record that was read.
template <size_t N>
struct PascalString {
  static constexpr size_t kSize = N + 1;
  uint8_t Length = 0;
  std::array<uint8_t, N> Chars{};

  // The text; a length byte above N counts as N.
  std::string Text() const {
    size_t length = std::min<size_t>(Length, N);
    return std::string(reinterpret_cast<const char*>(Chars.data()), length);
  }
  size_t Size() const { return std::min<size_t>(Length, N); }
  // The text in place, valid while the record lives.
  std::string_view View() const {
    return std::string_view(reinterpret_cast<const char*>(Chars.data()), Size());
  }
  // Puts a text in, cut to N characters, with zeros behind it.
  void Assign(std::string_view text) {
    size_t length = std::min(text.size(), N);
    Chars.fill(0);
    std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), length, Chars.begin());
    Length = static_cast<uint8_t>(length);
  }
  void ClampLength() { Length = static_cast<uint8_t>(std::min<size_t>(Length, N)); }
};

// The field is taken as a checked subspan, so a record too short for it can't be read
// or written past its end.
template <size_t N>
PascalString<N> DecodePascalString(std::span<const uint8_t> bytes, size_t offset) {
  std::span<const uint8_t> field = bytes.subspan(offset, N + 1);
  PascalString<N> result;
  result.Length = field[0];
  std::copy_n(field.begin() + 1, N, result.Chars.begin());
  return result;
}

template <size_t N>
void EncodePascalString(const PascalString<N>& value, std::span<uint8_t> bytes, size_t offset) {
  std::span<uint8_t> field = bytes.subspan(offset, N + 1);
  field[0] = value.Length;
  std::copy_n(value.Chars.begin(), N, field.begin() + 1);
}

}  // namespace shared
