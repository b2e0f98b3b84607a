// A read-only mapping of an open file, for a file that is read here and there many
// times over: the bytes come from the host's page cache with no read call and no copy.
// The pages a program has looked at count towards its memory until it lets them go,
// which it does whenever more than a budget of them have been looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dos_files.h"

namespace dos {

// Move-only; unmaps when it goes. A file of 0 bytes, or one the host can't map, gives
// an empty mapping, and the caller reads the file instead.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();

  // The file's first FileSize(file) bytes, read-only; at most `pieceBudget` pieces of
  // 64 KB are kept in the process's memory at a time.
  static MappedFile Map(const File& file, size_t pieceBudget);
  bool Empty() const { return Size == 0; }
  size_t Length() const { return Size; }
  // `count` bytes from `offset` on, which must lie within the mapping.
  std::span<const uint8_t> Bytes(size_t offset, size_t count);

 private:
  void Unmap();
  void NotePages(size_t offset, size_t count);
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t PieceBudget = 0;
  size_t PiecesHeld = 0;            // pieces looked at since they were last let go
  uint32_t Generation = 1;
  std::vector<uint32_t> PieceMarks;   // by piece: the generation it was last looked at in
};

}  // namespace dos
