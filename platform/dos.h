// The DOS services of the host: names, files, errors, clock and memory.
//
// Every program of the suite reaches the file system through this one layer. A file
// name that a program forms ("C:\RA\MSGBASE" + "\MSGHDR.BBS") is a DOS name; the layer
// turns it into a host path, matches every component without regard to letter case,
// maps host errors to DOS error numbers, and stops the program with the run-time error
// line when a checked operation fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The call site that a checked operation names in its "Runtime error" line.
using Site = std::source_location;

// DOS error numbers as the run time reports them.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kReadPastEnd = 100;
constexpr int kDiskFull = 101;
constexpr int kInvalidNumericFormat = 106;
constexpr int kWriteProtected = 150;
constexpr int kHardwareFailure = 162;
constexpr int kOutOfMemory = 203;

// What the host was asked to do when it failed; the same errno means different DOS
// errors for an open, a create and a write.
enum class HostOperation { Open, OpenForWriting, Create, Read, Write, Seek, Close, Rename };

// The one table from host errors to DOS error numbers.
int DosErrorFromHost(int hostErrno, HostOperation operation);

// ---- the error stop -------------------------------------------------------------------

// "SSSS:OOOO": four plus four hex digits naming a call site, the same on every run.
std::string CodeLocation(const Site& where);

// "Runtime error NNN at SSSS:OOOO."
std::string RuntimeErrorLine(int number, const Site& where);

// Writes the error line, runs the cleanup list (terminal restored, temporary files
// removed), then writes the report line on standard error (the cause of error `number`
// in words when no report is given) and ends the process with the error number as exit
// code. The report line is "<program>: <report>", written last, after the terminal is
// put back, so that it stands below the screen and reaches a cron log whole.
[[noreturn]] void RunTimeError(int number, const Site& where = Site::current());
[[noreturn]] void RunTimeError(int number, std::string_view report,
                               const Site& where = Site::current());

// Where a name that can't be resolved stops.
enum class NameTrouble {
  None,
  NoDrive,         // no dosdevices/x: entry standing for the drive
  DriveNotFolder,  // dosdevices/x: is there but is no folder (a dangling link, a file)
  MissingFolder,   // a folder on the way is not there
  NotAFolder,      // an entry on the way is there but is no folder
  BadName,         // a component no host name can be (too long, a NUL byte)
};

// The file that a failed operation worked on, as the report of the stop names it.
struct FileFault {
  HostOperation Operation = HostOperation::Open;
  std::string_view DosName;   // the name as the program formed it
  std::string_view HostPath;  // where it resolved to, as far as it did
  int HostErrno = 0;          // the host's error; 0 where the layer refused by itself
  int64_t Position = -1;      // a read: where it started, and how much it wanted
  size_t Wanted = 0;
  NameTrouble Trouble = NameTrouble::None;  // a name that did not resolve: why, and
  std::string_view TroubleAt;               // the host path of the entry that fails
};

// The stop of a failed file operation: RunTimeError with a report that names the DOS
// name, the host path and the cause, with the remedy where there is one.
[[noreturn]] void FileError(int number, const FileFault& fault,
                            const Site& where = Site::current());

// The fault of an operation on an open file: its names and the host's error.
class File;
FileFault FileFaultOf(HostOperation operation, const File& file, int hostErrno = 0);

// Ends the process with `exitCode` after running the cleanup list; no line is written
// but the report line on standard error, when there is one.
[[noreturn]] void Exit(int exitCode);
[[noreturn]] void Exit(int exitCode, std::string_view report);

// The name the report lines begin with; each program sets it first thing in main. Until
// then it is the base name the process was started with.
void SetProgramName(std::string_view name);
std::string ProgramName();

// Line output of the error stop. The console installs its own writer while it is active
// so that the line lands at the cursor; the default writes a plain line to stdout.
using LineWriter = void (*)(std::string_view line);
void SetErrorLineWriter(LineWriter writer);
// Writes a line of the platform's own (the run lock's wait) the same way.
void WriteNoticeLine(std::string_view line);

// Cleanup actions run (last added first) by RunTimeError and Exit, and by the console's
// signal handlers. An action must be safe to run more than once.
using CleanupAction = void (*)();
void AddCleanup(CleanupAction action);
void RunCleanups();
// For a handler of an ending signal: removes the temporary files of unfinished
// replacements without allocating or freeing memory. The old files stay as they were.
void RemoveTemporaryFilesAfterSignal();

// Makes a failed `new` stop the program with error 203. A reserve of memory is held back
// and given up by the stop, so that its line and cleanups still run on an exhausted heap.
void InstallOutOfMemoryStop();

// ---- names ----------------------------------------------------------------------------

struct ResolvedName {
  int Error = 0;          // 0, or 2 / 3 when the name can't be resolved
  std::string HostPath;   // the existing entry, or the path a create would make; on an
                          // error, the path as far as it resolved and the rest as named
  bool Exists = false;    // an entry (file, folder or pending replacement) is there
  NameTrouble Trouble = NameTrouble::None;
  std::string TroubleAt;  // on an error: the host path of the entry that fails ("./a/b")
  int HostErrno = 0;      // on an error of the host's (out of file handles): its errno
};

// Turns a DOS name into a host path: "\" and "/" separate, runs of separators count as
// one, every component is matched without regard to ASCII case (an exact match wins,
// else the first case-insensitive match in byte order), "X:" is looked up in
// ./dosdevices. A missing last component is not an error (Exists is false); a missing
// folder on the way is error 3.
ResolvedName ResolveDosName(std::string_view dosName);

// The DOS directory search: the first entry matching `dosName` (no wildcards), with
// folders admitted or ordinary files only. Reports the entry's name in upper case.
// A bare drive ("C:", "C:\") names no entry.
bool FindFirst(std::string_view dosName, bool admitDirectories, std::string& foundName);

// ---- files ----------------------------------------------------------------------------

// An open DOS file. Move-only; the destructor closes without committing anything: a
// created file given up that way leaves the old file as it was and no temporary file.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  int Fd = -1;
  std::string DosName;       // the name as the program formed it, for the error stop
  std::string HostPath;      // the file the program asked for
  std::string TempPath;      // for a file being replaced: where the new content goes
  int64_t Position = 0;
};

// Opens for reading and writing (DOS open mode 2). A file whose permission bits let
// nobody write is refused with 5, root included; so is a folder.
File OpenReadWrite(std::string_view dosName, const Site& where = Site::current());
File OpenReadOnly(std::string_view dosName, const Site& where = Site::current());

// The same opens, tested by the caller: 0 or the DOS error number.
int TryOpenReadWrite(std::string_view dosName, File& file);

// Is there a file of that name to open for reading and writing (or the pending new
// content of one)? False only when there is none (its folder is there) or when it has the
// read-only attribute, so that a create over it then stops with 5. Any other failure to
// find or open it (a folder that can't be searched or listed, a folder in its place,
// EIO, EMFILE, ELOOP...) is the run-time error stop: such a file is never taken as missing.
bool FileIsPresent(std::string_view dosName, const Site& where = Site::current());

// Creates a file anew. The new content goes to a temporary file in the same folder; the
// old file (if any) stays until Close or CommitReplacements puts the new one in its place.
// Creating over a read-only file fails with 5.
File Create(std::string_view dosName, const Site& where = Site::current());

int64_t FileSize(const File& file, const Site& where = Site::current());
void Seek(File& file, int64_t offset, const Site& where = Site::current());

// Reads exactly buffer.size() bytes; fewer stops with 100.
void ReadExact(File& file, std::span<uint8_t> buffer, const Site& where = Site::current());
// The same, tested: 0, 100 or another DOS error; the position moves by what was read.
int TryReadExact(File& file, std::span<uint8_t> buffer);
// Reads up to buffer.size() bytes; returns how many (0 at the end of the file).
size_t ReadSome(File& file, std::span<uint8_t> buffer, const Site& where = Site::current());

void Write(File& file, std::span<const uint8_t> data, const Site& where = Site::current());

// Closes. A created file is flushed to the disk and renamed over the old name.
void Close(File& file, const Site& where = Site::current());
// Closes, ignoring any error.
void CloseQuietly(File& file);

// Closes a created file but keeps its replacement pending: until CommitReplacements the
// old file stays in place, while every open, FileExists and FindFirst of that name sees
// the new content. RunTimeError, Exit and the end of the process remove pending files
// that were not committed.
void CloseDeferred(File& file, const Site& where = Site::current());
// Flushes every pending replacement to the disk, then renames them all into place.
void CommitReplacements(const Site& where = Site::current());
// Removes every pending replacement; the old files stay as they were.
void DiscardReplacements();
size_t PendingReplacementCount();

// Reads a whole file opened for reading (used for text files, which are small).
std::vector<uint8_t> ReadWholeFile(File& file, const Site& where = Site::current());

// ---- clock and memory -----------------------------------------------------------------

struct DateTime {
  uint16_t Year = 0, Month = 0, Day = 0;
  uint16_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

// The host's local date and time.
DateTime Now();
// Unit tests replace the clock; nullptr puts the host clock back.
using ClockSource = DateTime (*)();
void SetClockForTesting(ClockSource source);

// Free memory for the program's dynamic allocation, in bytes (the free heap).
int64_t FreeMemoryBytes();

// ---- seams for tests ------------------------------------------------------------------

// Makes the next `count` calls to the host's write fail with `hostErrno` (0 turns it off).
void FailWritesForTesting(int hostErrno, int count = 1);

// Called at each step of CommitReplacements, so that a test can end the process there
// (with SIGKILL, as a crash would): once every new file is flushed and before korvan.int
// is written (Flushed, 0), once korvan.int is whole (RecordWhole, 0), and after the k-th
// rename (Renamed, k; the renames of RecoverInterruptedCommit count too). nullptr removes
// the hook.
enum class CommitStep { Flushed, RecordWhole, Renamed };
using CommitStepHook = void (*)(CommitStep step, size_t renames);
void SetCommitStepHookForTesting(CommitStepHook hook);

#ifdef SUITE_FUZZING
// Fuzz builds only: RunTimeError and Exit first call `hook` with their number. A hook
// that throws hands the stop back to the harness as the ordinary end of one input; the
// unwinding closes the open files and drops unfinished creations. nullptr turns it off.
using StopHook = void (*)(int number);
void SetStopHookForFuzzing(StopHook hook);
#endif

}  // namespace dos
