// DOS files on the host: open, create, read, write, position, size and close, each a
// checked operation that stops the program with the run-time error when it fails.
//
// Reads are served from a window of the file read ahead in one piece; writes are
// gathered and reach the host in large pieces. A read after a write or a seek sees what
// was written. A write that fails when its gathered bytes reach the host stops with the
// same number, and names the same file and call site, as if it had failed at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_errors.h"

namespace dos {

// An open DOS file. Move-only; the destructor closes without committing anything: a
// created file given up that way leaves the old file as it was and no temporary file.
// The members belong to the platform layer.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Bytes gathered by one Write call, and where it was called from.
  struct GatheredWrite {
    size_t End = 0;  // in Gathered, one past its last byte
    Site Where;
  };

  int Fd = -1;
  std::string DosName;       // the name as the program formed it, for the error stop
  std::string HostPath;      // the file the program asked for
  std::string TempPath;      // for a file being replaced: where the new content goes
  int TempSlot = -1;         // its place in the table the signal handlers clean up
  int64_t Size = 0;          // as the program sees it, gathered writes included
  int64_t Offset = 0;        // where the next read or write starts
  std::vector<uint8_t> Window;   // bytes of the file from WindowStart on
  int64_t WindowStart = 0;
  std::vector<uint8_t> Gathered;   // written bytes not yet on the host, from GatheredStart
  int64_t GatheredStart = 0;
  std::vector<GatheredWrite> GatheredWrites;
  // A created file's content as far as it was written from its start on, one piece after
  // the next: its CRC-32 and length. A write elsewhere makes it unknown (ContentTorn).
  uint32_t ContentCrc = 0;
  int64_t ContentLength = 0;
  bool ContentTorn = false;
};

// Opens for reading and writing (DOS open mode 2). A file whose permission bits let
// nobody write is refused with 5, root included; so is a folder.
File OpenReadWrite(std::string_view dosName, const Site& where = Site::current());
// Opens for reading only (DOS open mode 0): files the suite reads and never writes. A
// file with the read-only attribute opens; a folder is refused with 5.
File OpenReadOnly(std::string_view dosName, const Site& where = Site::current());

// The same open, tested by the caller: 0 or the DOS error number.
[[nodiscard]] int TryOpenReadWrite(std::string_view dosName, File& file);

// Creates a file anew. The new content goes to a temporary file in the same folder; the
// old file (if any) stays until Close or CommitReplacements puts the new one in its place.
// Creating over a read-only file fails with 5.
File Create(std::string_view dosName, const Site& where = Site::current());

int64_t FileSize(const File& file, const Site& where = Site::current());
void Seek(File& file, int64_t offset, const Site& where = Site::current());

// Reads exactly buffer.size() bytes; fewer stops with 100.
void ReadExact(File& file, std::span<uint8_t> buffer, const Site& where = Site::current());
// The same, tested: 0, 100 or another DOS error; the position moves by what was read.
// The host's error, where there was one, goes to `hostErrno` when it is given.
[[nodiscard]] int TryReadExact(File& file, std::span<uint8_t> buffer, int* hostErrno = nullptr);
// Reads up to buffer.size() bytes; returns how many (0 at the end of the file).
size_t ReadSome(File& file, std::span<uint8_t> buffer, const Site& where = Site::current());
// Reads the rest of a file (used for text files, which are small).
std::vector<uint8_t> ReadWholeFile(File& file, const Site& where = Site::current());

void Write(File& file, std::span<const uint8_t> data, const Site& where = Site::current());

// Closes. A created file is flushed to the disk and renamed over the old name.
void Close(File& file, const Site& where = Site::current());
// Closes a created file as a new file: flushed to the disk and renamed to its name only
// when no entry of that name is there. Returns false, with the temporary file removed,
// when one is (made meanwhile from outside); any other failure is the run-time error stop.
[[nodiscard]] bool CloseAsNew(File& file, const Site& where = Site::current());
// Closes, ignoring any error; a created file leaves the old one as it was.
void CloseQuietly(File& file);

// Makes the next `count` calls to the host's write fail with `hostErrno` (0 turns it off).
void FailWritesForTesting(int hostErrno, int count = 1);

}  // namespace dos
