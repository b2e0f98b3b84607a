#include "shared/poster_order.h"

#include <array>
#include <cstdint>
#include <utility>

namespace shared {
namespace {

// The sort's view of the records: by position, from 1, the record's posts in the high
// half and the number of the record now at that position in the low half, moved about
// in place of the 66-byte records themselves.
using SortKeys = std::array<uint32_t, kPosterCapacity + 1>;

// A range of two keys as the steps below leave it: the pivot is the first, so the two
// are swapped unless the second has more posts.
void SortKeyPair(uint32_t* key, int left) {
  if ((key[left + 1] >> 16) <= (key[left] >> 16)) std::swap(key[left], key[left + 1]);
}

// The exact quicksort on the posts alone (the low halves never decide a comparison): the
// order of equal counts depends on these exact steps. Positions stay within 0 to 1025,
// so the 16-bit indices of the steps never wrap. The partition never leaves left to
// right. Ranges of two are finished in place, the right part by the loop.
void SortKeyRange(SortKeys& keys, int left, int right) {
  uint32_t* key = keys.data();
  for (;;) {
    const uint32_t below = key[(left + right) / 2] & 0xFFFF0000u;  // posts < x
    const uint32_t above = below | 0xFFFFu;                        // posts > x
    uint32_t* at = key + left;
    uint32_t* back = key + right;
    do {
      while (*at < below) ++at;
      while (*back > above) --back;
      if (at <= back) {
        std::swap(*at, *back);
        ++at;
        --back;
      }
    } while (at <= back);
    const int i = static_cast<int>(at - key);
    const int j = static_cast<int>(back - key);
    if (j - left == 1) {
      SortKeyPair(key, left);
    } else if (left < j) {
      SortKeyRange(keys, left, j);
    }
    if (right - i == 1) {
      SortKeyPair(key, i);
    } else if (i < right) {
      left = i;
      continue;
    }
    return;
  }
}

uint16_t FromOf(const SortKeys& keys, size_t position) {
  return static_cast<uint16_t>(keys[position] & 0xFFFFu);
}

// Puts the record that came from From[k] at position k, for k from 1 to `count`, by
// following each cycle of the order once: every record moves once, through one spare.
void ApplyOrder(std::span<PosterRecord> posters, SortKeys& keys) {
  PosterRecord* records = posters.data();  // record n at [n - 1]
  const size_t end = posters.size() + 1;
  for (size_t start = 1; start < end; ++start) {
    if (FromOf(keys, start) == start) continue;
    const PosterRecord spare = records[start - 1];
    size_t at = start;
    while (FromOf(keys, at) != start) {
      const size_t from = FromOf(keys, at);
      records[at - 1] = records[from - 1];
      keys[at] = static_cast<uint32_t>(at);
      at = from;
    }
    records[at - 1] = spare;
    keys[at] = static_cast<uint32_t>(at);
  }
}

}  // namespace

void SortPosters(std::span<PosterRecord> posters) {
  if (posters.empty() || posters.size() > static_cast<size_t>(kPosterCapacity)) return;
  SortKeys keys;
  for (size_t k = 1; k <= posters.size(); ++k)
    keys[k] = static_cast<uint32_t>(posters[k - 1].Posts) << 16 | static_cast<uint32_t>(k);
  SortKeyRange(keys, 1, static_cast<int>(posters.size()));
  ApplyOrder(posters, keys);
}

}  // namespace shared
