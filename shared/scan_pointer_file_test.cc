/*
 * Checks the scan pointer's two bytes in both directions against fixed values, including both ends
 * of the 16-bit range.
 */
#include "shared/scan_pointer_file.h"

#include <gtest/gtest.h>

namespace shared {
namespace {

TEST(ScanPointerFile, LowByteFirstBothWays) {
  struct Case {
    uint16_t Pointer;
    std::array<uint8_t, kScanPointerSize> Bytes;
  } const cases[] = {
      {0, {0x00, 0x00}}, {499, {0xF3, 0x01}}, {40000, {0x40, 0x9C}}, {65535, {0xFF, 0xFF}}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeScanPointer(c.Pointer), c.Bytes) << c.Pointer;
    EXPECT_EQ(DecodeScanPointer(c.Bytes), c.Pointer) << c.Pointer;
  }
}

}  // namespace
}  // namespace shared
