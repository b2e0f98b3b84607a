// SHA-256 of a byte string, as lower-case hex: the fingerprint of a whole output file
// that a test compares with one recorded earlier.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fixture {

std::string Sha256Hex(std::span<const uint8_t> bytes);

}  // namespace fixture
