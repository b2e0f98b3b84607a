// The gathered writes of an open file.
#include "platform/files/gathered_writes.h"

namespace dos {

void GatheredWrites::Add(int64_t offset, std::span<const uint8_t> data, const Site& where) {
  if (Bytes.empty()) StartOffset = offset;
  Bytes.insert(Bytes.end(), data.begin(), data.end());
  Pieces.push_back({Bytes.size(), where});
}

Site GatheredWrites::SiteOfLost(size_t done) const {
  // With ends 3 and 7, a `done` of 3 names the second Write, since the first arrived whole.
  for (const Piece& piece : Pieces)
    if (piece.End > done) return piece.Where;
  // Reached when nothing was lost; Pieces must not be empty.
  return Pieces.back().Where;
}

void GatheredWrites::Clear() {
  Bytes.clear();
  Pieces.clear();
}

}  // namespace dos
