// CRC-32C of a temporary's content: the processor's crc32 instruction where there is
// one, a table otherwise; both give the same value.
#include "platform/commit/content_crc.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace dos {
namespace {

// Extends a running CRC over more bytes, by the processor's instruction or a table, as a check
// made once and kept decides. Both routes work on the raw register. The public functions invert it
// on entry and exit, so a returned value can be passed back in to continue.
constexpr uint32_t kPolynomial = 0x82F63B78u;  // 0x1EDC6F41, bits reversed

constexpr std::array<uint32_t, 256> kTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Eight shifts per index: 128 moves down to 1 in seven, and the eighth drops that bit, so
    // kTable[128] is kPolynomial itself.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t TableSteps(uint32_t state, const uint8_t* at, size_t size) {
  for (size_t k = 0; k < size; ++k) state = kTable[(state ^ at[k]) & 0xFF] ^ (state >> 8);
  return state;
}

#if defined(__x86_64__)
[[gnu::target("sse4.2")]] uint32_t InstructionSteps(uint32_t state, const uint8_t* at,
                                                    size_t size) {
  uint64_t wide = state;
  for (; size >= 32; at += 32, size -= 32) {
    uint64_t words[4];
    // The copy allows any alignment of the input. The little-endian load makes one 64-bit step
    // equal eight single-byte steps in order.
    std::memcpy(words, at, sizeof words);
    wide = _mm_crc32_u64(wide, words[0]);
    wide = _mm_crc32_u64(wide, words[1]);
    wide = _mm_crc32_u64(wide, words[2]);
    wide = _mm_crc32_u64(wide, words[3]);
  }
  for (; size >= 8; at += 8, size -= 8) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    wide = _mm_crc32_u64(wide, word);
  }
  uint32_t narrow = static_cast<uint32_t>(wide);
  for (; size > 0; ++at, --size) narrow = _mm_crc32_u8(narrow, *at);
  return narrow;
}

bool HasCrcInstruction() {
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
}
#endif

}  // namespace

uint32_t ExtendContentCrcByTable(uint32_t crc, std::span<const uint8_t> more) {
  // A crc of 0 starts the register at 0xFFFFFFFF; with no bytes the two inversions cancel and crc
  // comes back unchanged.
  return TableSteps(crc ^ 0xFFFFFFFFu, more.data(), more.size()) ^ 0xFFFFFFFFu;
}

uint32_t ExtendContentCrc(uint32_t crc, std::span<const uint8_t> more) {
#if defined(__x86_64__)
  if (HasCrcInstruction())
    return InstructionSteps(crc ^ 0xFFFFFFFFu, more.data(), more.size()) ^ 0xFFFFFFFFu;
#endif
  return ExtendContentCrcByTable(crc, more);
}

}  // namespace dos
