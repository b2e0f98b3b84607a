// Bytes of a file read ahead in one piece, so that a file read record by record costs one
// read of the host per window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos {

class ReadWindow {
 public:
  // Copies what the window holds at `offset`, up to `wanted` bytes, into `out`; returns
  // how many (0 when it does not hold `offset`).
  size_t Take(int64_t offset, uint8_t* out, size_t wanted) const;
  // Reads up to `size` bytes of `fd` at `offset` into the window, in place of what it
  // held. Returns how many came, fewer only at the end of the file; on a host error
  // `hostErrno` is set and the window holds what came.
  size_t Fill(int fd, int64_t offset, size_t size, int& hostErrno);
  // Forgets what it holds (the file was written); its memory stays for the next fill.
  void Forget() { Bytes.clear(); }
  // Gives its memory back when it holds nothing at or after `offset`.
  void GiveBackBefore(int64_t offset);

 private:
  std::vector<uint8_t> Bytes;  // of the file from Start on
  int64_t Start = 0;
};

}  // namespace dos
