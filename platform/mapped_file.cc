// Read-only mappings of record files.
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace dos {
namespace {

// A look at one page maps the pages around it that the page cache holds, up to this
// much aligned; so a look is counted by the piece it falls in.
constexpr size_t kPieceSize = size_t{64} << 10;

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    Data = std::exchange(other.Data, nullptr);
    Size = std::exchange(other.Size, 0);
    PieceBudget = other.PieceBudget;
    PiecesHeld = std::exchange(other.PiecesHeld, 0);
    Generation = other.Generation;
    PieceMarks = std::exchange(other.PieceMarks, {});
  }
  return *this;
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() {
  if (Data != nullptr) munmap(const_cast<uint8_t*>(Data), Size);
  Data = nullptr;
  Size = 0;
}

MappedFile MappedFile::Map(const File& file, size_t pieceBudget) {
  MappedFile mapped;
  if (file.Fd < 0 || file.Size <= 0) return mapped;
  const size_t size = static_cast<size_t>(file.Size);
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Fd, 0);
  if (data == MAP_FAILED) return mapped;
  // A large page of the page cache would be mapped whole at the first look into it;
  // without them a look maps no more than the pieces counted below.
  madvise(data, size, MADV_NOHUGEPAGE);
  mapped.Data = static_cast<const uint8_t*>(data);
  mapped.Size = size;
  mapped.PieceBudget = pieceBudget;
  mapped.PieceMarks.assign((size + kPieceSize - 1) / kPieceSize, 0);
  return mapped;
}

// Counts the pieces of a look not yet counted; past the budget, every page held goes
// from the process's memory (the page cache keeps them) before this look.
void MappedFile::NotePages(size_t offset, size_t count) {
  const size_t first = offset / kPieceSize;
  const size_t last = (offset + count - 1) / kPieceSize;
  size_t fresh = 0;
  for (size_t piece = first; piece <= last; ++piece) fresh += PieceMarks[piece] != Generation;
  if (fresh == 0) return;
  if (PiecesHeld + fresh > PieceBudget) {
    madvise(const_cast<uint8_t*>(Data), Size, MADV_DONTNEED);
    ++Generation;
    PiecesHeld = 0;
    fresh = last - first + 1;
  }
  for (size_t piece = first; piece <= last; ++piece) PieceMarks[piece] = Generation;
  PiecesHeld += fresh;
}

std::span<const uint8_t> MappedFile::Bytes(size_t offset, size_t count) {
  if (count == 0) return {};
  NotePages(offset, count);
  return std::span<const uint8_t>(Data + offset, count);
}

}  // namespace dos
