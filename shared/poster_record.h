// The poster record: one author of an area with his posts and text blocks, as the
// poster table holds it and the tally file stores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "shared/coding.h"

namespace shared {

// A poster table holds at most this many records; so does a tally file that is read.
constexpr int kPosterCapacity = 1024;
constexpr size_t kPosterRecordSize = 66;

// Poster record, 66 bytes, the same in the tally file:
//    0  36  name, string[35]
//   36  26  address, string[25]
//   62   2  posts (unsigned 16-bit)
//   64   2  text blocks (unsigned 16-bit)
struct PosterRecord {
  PascalString<35> Name;
  PascalString<25> Address;
  uint16_t Posts = 0;
  uint16_t TextBlocks = 0;
};

PosterRecord DecodePosterRecord(std::span<const uint8_t, kPosterRecordSize> bytes);
// The same into `record`, every field of which it sets.
void DecodePosterRecordInto(std::span<const uint8_t, kPosterRecordSize> bytes,
                            PosterRecord& record);
void EncodePosterRecord(const PosterRecord& record, std::span<uint8_t, kPosterRecordSize> bytes);

}  // namespace shared
