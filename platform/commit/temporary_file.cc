// The temporary file of a created file.
#include "platform/commit/temporary_file.h"

#include <unistd.h>

#include <utility>

#include "platform/commit/content_crc.h"
#include "platform/commit/temp_table.h"

namespace dos {

TemporaryFile::TemporaryFile(std::string path, int slot) : FilePath(std::move(path)), Slot(slot) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : FilePath(std::exchange(other.FilePath, {})),
      Slot(std::exchange(other.Slot, -1)),
      ContentCrc(other.ContentCrc),
      ContentLength(other.ContentLength),
      ContentTorn(other.ContentTorn) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this != &other) {
    Remove();
    FilePath = std::exchange(other.FilePath, {});
    Slot = std::exchange(other.Slot, -1);
    ContentCrc = other.ContentCrc;
    ContentLength = other.ContentLength;
    ContentTorn = other.ContentTorn;
  }
  return *this;
}

// Length and CRC while the file is written front to back; torn (read back at the commit)
// once a piece lands anywhere else.
void TemporaryFile::NoteWritten(int64_t start, std::span<const uint8_t> piece) {
  if (ContentTorn || start != ContentLength) {
    ContentTorn = true;
    return;
  }
  ContentCrc = ExtendContentCrc(ContentCrc, piece);
  ContentLength += static_cast<int64_t>(piece.size());
}

void TemporaryFile::Renamed() {
  internal::WithdrawTemp(std::exchange(Slot, -1));
  FilePath.clear();
}

void TemporaryFile::Remove() {
  if (FilePath.empty()) return;
  unlink(FilePath.c_str());
  internal::WithdrawTemp(std::exchange(Slot, -1));
  FilePath.clear();
}

HandedTemporary TemporaryFile::HandOver(FileDescriptor fd) {
  HandedTemporary handed{std::exchange(FilePath, {}),
                         std::move(fd),
                         std::exchange(Slot, -1),
                         ContentCrc,
                         ContentLength,
                         ContentTorn};
  return handed;
}

}  // namespace dos
