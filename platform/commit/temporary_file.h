// The temporary file of a created file: where its new content goes, beside the file it
// will replace, until it is renamed into place or handed to the pending replacements.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/host/file_descriptor.h"

namespace dos {

// A temporary file handed on whole: its path, its open descriptor, its slot in the table
// of temporaries, and its content's CRC-32C and length as far as it was written from its
// start on, one piece after the next (ContentTorn when it was written otherwise).
struct HandedTemporary {
  std::string Path;
  FileDescriptor Fd;
  int Slot = -1;
  uint32_t ContentCrc = 0;
  int64_t ContentLength = 0;
  bool ContentTorn = false;
};

// Owns the file: given up while it still holds one (destroyed, or assigned over), it
// removes it and takes it out of the table that the error stop and the signal handlers
// clean up.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  // The file at `path`, published in the table at `slot` (-1: not in the table).
  TemporaryFile(std::string path, int slot);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  ~TemporaryFile() { Remove(); }

  bool Holds() const { return !FilePath.empty(); }
  const std::string& Path() const { return FilePath; }
  // Follows the content as a piece written at `start` reaches the host.
  void NoteWritten(int64_t start, std::span<const uint8_t> piece);
  // It was renamed into place: nothing is left to remove.
  void Renamed();
  // Removes the file now.
  void Remove();
  // Hands the file on with its open descriptor `fd`; this then holds none.
  HandedTemporary HandOver(FileDescriptor fd);

 private:
  std::string FilePath;
  int Slot = -1;
  uint32_t ContentCrc = 0;
  int64_t ContentLength = 0;
  bool ContentTorn = false;
};

}  // namespace dos
