// korvan.num, the scan-pointer file of the current directory: the number of the last
// message already counted, as 2 bytes, unsigned 16-bit little-endian. A longer file is
// read from its first 2 bytes. KORVANEX reads and writes it; Pinmark writes it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shared/coding.h"

namespace shared {

inline constexpr std::string_view kScanPointerFileName = "korvan.num";
inline constexpr size_t kScanPointerSize = 2;

inline std::array<uint8_t, kScanPointerSize> EncodeScanPointer(uint16_t pointer) {
  std::array<uint8_t, kScanPointerSize> bytes{};
  Write16(bytes, 0, pointer);
  return bytes;
}

inline uint16_t DecodeScanPointer(std::span<const uint8_t, kScanPointerSize> bytes) {
  return Read16(bytes, 0);
}

}  // namespace shared
