// The six-byte real of korvanex.cfg's version number.
#include <cmath>
#include <cstdint>

#include "shared/config_record.h"

namespace shared {
namespace {

constexpr int kExponentBias = 129;
constexpr uint64_t kFractionBits = 39;
constexpr uint64_t kFractionLimit = uint64_t{1} << kFractionBits;  // 2^39
constexpr uint8_t kSignBit = 0x80;

uint64_t FractionField(const Real6& value) {
  uint64_t field = 0;
  for (size_t i = 5; i >= 1; --i) field = field << 8 | value.Bytes[i];
  return field & (kFractionLimit - 1);
}

Real6 Pack(bool negative, int exponent, uint64_t fraction) {
  Real6 result;
  result.Bytes[0] = static_cast<uint8_t>(exponent);
  for (size_t i = 1; i <= 5; ++i) {
    result.Bytes[i] = static_cast<uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
  if (negative) result.Bytes[5] = static_cast<uint8_t>(result.Bytes[5] | kSignBit);
  return result;
}

}  // namespace

double Real6ToDouble(const Real6& value) {
  int exponent = value.Bytes[0];
  if (exponent == 0) return 0.0;
  // 1 + f / 2^39 has 40 significant bits, so the double holds it exactly.
  double magnitude = std::ldexp(
      1.0 + std::ldexp(static_cast<double>(FractionField(value)), -static_cast<int>(kFractionBits)),
      exponent - kExponentBias);
  return (value.Bytes[5] & kSignBit) != 0 ? -magnitude : magnitude;
}

// Rounds to the nearest six-byte real (ties to even). Values beyond the largest
// magnitude become the largest; values nearer to 0 than to the smallest become 0;
// a NaN becomes 0.
Real6 DoubleToReal6(double value) {
  if (std::isnan(value) || value == 0.0) return Real6{};
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  int binaryExponent = 0;
  double mantissa = std::frexp(magnitude, &binaryExponent);  // [0.5, 1), or inf
  if (std::isinf(magnitude)) return Pack(negative, 255, kFractionLimit - 1);
  // magnitude = (2 * mantissa) * 2^(binaryExponent - 1), 2 * mantissa in [1, 2).
  int exponent = binaryExponent - 1 + kExponentBias;
  double scaled = std::nearbyint(std::ldexp(2.0 * mantissa - 1.0, static_cast<int>(kFractionBits)));
  uint64_t fraction = static_cast<uint64_t>(scaled);
  if (fraction == kFractionLimit) {  // rounded up to the next power of two
    fraction = 0;
    ++exponent;
  }
  if (exponent > 255) return Pack(negative, 255, kFractionLimit - 1);
  if (exponent < 1) {
    // Below the smallest value 2^-128: the nearer of 0 and 2^-128.
    return magnitude >= std::ldexp(1.0, -kExponentBias) ? Pack(negative, 1, 0) : Real6{};
  }
  return Pack(negative, exponent, fraction);
}

}  // namespace shared
