// The check value of a temporary's content that korvan.int records: CRC-32C (the
// Castagnoli polynomial, reflected, initial and final value 0xFFFFFFFF), which the
// processor computes eight bytes at a time where it can.
#pragma once

#include <cstdint>
#include <span>

namespace dos {

// The CRC-32C of what `crc` covered followed by `more`; 0 covers nothing.
uint32_t ExtendContentCrc(uint32_t crc, std::span<const uint8_t> more);

// The same, one byte at a time from a table, whatever the processor offers.
uint32_t ExtendContentCrcByTable(uint32_t crc, std::span<const uint8_t> more);

}  // namespace dos
