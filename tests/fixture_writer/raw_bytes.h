// Little-endian words and length-prefixed strings for the fixture writer, kept apart
// from the suite's own coding so that a fault there can't hide in a fixture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fixture::raw {

inline void Put16(uint8_t* out, size_t offset, uint16_t value) {
  out[offset] = static_cast<uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline uint16_t Get16(const uint8_t* in, size_t offset) {
  return static_cast<uint16_t>(in[offset] | in[offset + 1] << 8);
}
inline void Put32(uint8_t* out, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
// A string[capacity] field: the length byte, the text cut to capacity, zeros behind it.
inline void PutString(uint8_t* out, size_t offset, size_t capacity, std::string_view text) {
  size_t length = std::min(text.size(), capacity);
  out[offset] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < capacity; ++i) {
    out[offset + 1 + i] = i < length ? static_cast<uint8_t>(text[i]) : 0;
  }
}

}  // namespace fixture::raw
