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

#include "platform/commit/temporary_file.h"
#include "platform/files/gathered_writes.h"
#include "platform/files/read_window.h"
#include "platform/host/file_descriptor.h"
#include "platform/names/dos_names.h"
#include "platform/stop/dos_errors.h"

namespace dos {

// An open DOS file. Move-only; given up without Close (destroyed, or assigned over) it
// closes without committing anything: a created file leaves the old file as it was and
// no temporary file. Its three parts: the read window, the gathered writes and, for a
// created file, the temporary file of its new content. The functions below are the
// suite's way to use a File; its members are what they stand on.
class File {
 public:
  File() = default;
  // A file opened on the host, `size` bytes long as it was found.
  File(FileDescriptor fd, std::string dosName, std::string hostPath, int64_t size);
  // A file created anew, its content going to `temp` until it is closed.
  File(FileDescriptor fd, std::string dosName, std::string hostPath, TemporaryFile temp);
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&&) noexcept = default;
  File& operator=(File&&) noexcept = default;
  ~File() = default;

  const std::string& DosName() const { return FormedName; }     // as the program formed it
  const std::string& HostPath() const { return ResolvedPath; }  // the file it asked for
  bool IsOpen() const { return Fd.IsOpen(); }
  // Created anew, its new content in a temporary file until it is closed.
  bool IsCreated() const { return Temp.Holds(); }
  // Where a created file's new content is until it is put in place.
  const std::string& TemporaryPath() const { return Temp.Path(); }
  int64_t Size() const { return FileSize; }  // as the program sees it, writes included
  int64_t Position() const { return Offset; }

  void MoveTo(int64_t offset) { Offset = offset; }
  // Reads from now on fetch what they ask for and no more: for a file read here and
  // there, whose read-ahead would mostly be bytes never looked at.
  void StopReadingAhead() { ReadsAhead = false; }
  // Reads up to out.size() bytes at the position, fewer only at the end of the file; a
  // read after a write sees it. 0 or the host's errno, with `got` the bytes that came.
  int ReadAtPosition(std::span<uint8_t> out, size_t& got);
  // Writes at the position; a failure stops at `where`, or later, when gathered bytes
  // reach the host, at the call site of the Write whose bytes did not reach the file.
  void Write(std::span<const uint8_t> data, const Site& where);
  void PutGathered();
  void Flush(const Site& where);
  void Close(const Site& where);
  [[nodiscard]] bool CloseAsNew(const Site& where);
  // Closes, ignoring any error; a created file leaves the old one as it was. The names
  // stay for the reports.
  void Abandon();
  // For a created file whose replacement is kept pending: its gathered bytes put on the
  // host, it hands its temporary file on with the descriptor, and is closed.
  HandedTemporary HandOverTemporary();

 private:
  // Reads straight into `out`, or through the window.
  int Fetch(uint8_t* out, size_t wanted, size_t& got);

  // Declared before the descriptor, so that a File given up closes the descriptor first
  // and then removes its temporary file.
  TemporaryFile Temp;
  FileDescriptor Fd;
  std::string FormedName;
  std::string ResolvedPath;
  int64_t FileSize = 0;
  int64_t Offset = 0;  // where the next read or write starts
  bool ReadsAhead = true;
  ReadWindow Window;
  GatheredWrites Gathered;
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
// From now on each read of `file` takes from the host only what it asks for; what the
// reads give is the same.
void StopReadingAhead(File& file);

// Reads exactly buffer.size() bytes; fewer stops with 100.
void ReadExact(File& file, std::span<uint8_t> buffer, const Site& where = Site::current());
// The same, with what mends a file that ends early said after the cause: "... (damaged
// or cut short?) -- run pinmark ...".
void ReadExact(File& file, std::span<uint8_t> buffer, std::string_view remedyWhenShort,
               const Site& where = Site::current());
// The same, tested: 0, 100 or another DOS error; the position moves by what was read.
// The host's error, where there was one, goes to `hostErrno` when it is given.
[[nodiscard]] int TryReadExact(File& file, std::span<uint8_t> buffer, int* hostErrno = nullptr);
// Reads up to buffer.size() bytes; returns how many (0 at the end of the file).
size_t ReadSome(File& file, std::span<uint8_t> buffer, const Site& where = Site::current());
// Reads the rest of a file (used for text files, which are small).
std::vector<uint8_t> ReadWholeFile(File& file, const Site& where = Site::current());

void Write(File& file, std::span<const uint8_t> data, const Site& where = Site::current());

// Puts what was written on the disk: a created file's temporary file, its content and its
// entry in the folder, so that a power loss leaves it there whole until it is closed.
void Flush(File& file, const Site& where = Site::current());

// Closes. A created file is flushed to the disk and renamed over the old name.
void Close(File& file, const Site& where = Site::current());
// Closes a created file as a new file: flushed to the disk and renamed to its name only
// when no entry of that name is there. Returns false, with the temporary file removed,
// when one is (made meanwhile from outside); any other failure is the run-time error stop.
[[nodiscard]] bool CloseAsNew(File& file, const Site& where = Site::current());
// Closes, ignoring any error; a created file leaves the old one as it was.
void CloseQuietly(File& file);

// Erases a file, as DOS erases one: the name resolved as every call here resolves it, a
// pending replacement of it given up with the old file. Returns false when there is no
// such file; a file with the read-only attribute is refused with 5, and any other failure
// is the run-time error stop. The folder's entries are not flushed: FlushFolderOf does
// that once, after the last of many erases.
bool Erase(std::string_view dosName, const Site& where = Site::current());
// Puts the entries of the folder that holds `dosName` on the disk (what was erased or
// renamed there); a failure is the run-time error stop.
void FlushFolderOf(std::string_view dosName, const Site& where = Site::current());

// The fault of an operation on an open file, for its stop: its names and the host's error.
FileFault FileFaultOf(HostOperation operation, const File& file, int hostErrno = 0);

namespace internal {

// What an open of an existing file met: 0 or a DOS error, with the name as far as it
// resolved and the host's error where there was one, for the report of the stop.
struct OpenResult {
  int Error = 0;
  int HostErrno = 0;
  bool ReadOnly = false;  // refused for the read-only attribute
  ResolvedName Name;
};
// Opens an existing file (or the pending new content of one) and looks at what it opened
// once: a folder, or for writing a file with the read-only attribute, is refused.
OpenResult OpenExisting(std::string_view dosName, bool forWriting, File& file);

}  // namespace internal

}  // namespace dos
