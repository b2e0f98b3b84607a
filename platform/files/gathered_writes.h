// Written bytes that have not reached the host yet, joined into large pieces, with the
// call site of every Write that gave some, so that a failure when they reach the host is
// told where the Write whose bytes were lost was called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/stop/dos_errors.h"

namespace dos {

class GatheredWrites {
 public:
  bool Empty() const { return Bytes.empty(); }
  size_t Size() const { return Bytes.size(); }
  // Where in the file the gathered bytes start, and one past their end.
  int64_t Start() const { return StartOffset; }
  int64_t End() const { return StartOffset + static_cast<int64_t>(Bytes.size()); }
  std::span<const uint8_t> Gathered() const { return Bytes; }
  // Joins `data`, written at `offset` by a Write called at `where`; `offset` is End()
  // unless nothing is gathered.
  void Add(int64_t offset, std::span<const uint8_t> data, const Site& where);
  // The call site of the first Write whose bytes did not all reach the file when only
  // the first `done` gathered bytes did.
  Site SiteOfLost(size_t done) const;
  // Forgets them (they reached the host, or the file was given up).
  void Clear();

 private:
  // Bytes gathered by one Write call, and where it was called from.
  struct Piece {
    size_t End = 0;  // in Bytes, one past its last byte
    Site Where;
  };

  std::vector<uint8_t> Bytes;
  int64_t StartOffset = 0;
  std::vector<Piece> Pieces;
};

}  // namespace dos
