// DOS error numbers, the host errors they come from, and the one error stop of every
// program: the "Runtime error" line, the cleanup list and the exit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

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
enum class HostOperation { Open, OpenForWriting, Create, Read, Write, Seek, Close, Rename, Erase };

// The one table from host errors to DOS error numbers.
int DosErrorFromHost(int hostErrno, HostOperation operation);

// "SSSS:OOOO": four plus four hex digits naming a call site, the same on every run.
std::string CodeLocation(const Site& where);

// "Runtime error NNN at SSSS:OOOO."
std::string RuntimeErrorLine(int number, const Site& where);

// The cause of error `number` in words, for a stop that names no file.
std::string ErrorNumberReport(int number);

// Writes the error line, runs the cleanup list (terminal restored, temporary files
// removed), then writes the report line on standard error (the cause of error `number`
// in words when no report is given) and ends the process with the error number as exit
// code. The report line is "<program>: <report>", written last, after the terminal is
// put back, so that it stands below the screen and reaches a cron log whole.
[[noreturn]] void RunTimeError(int number, const Site& where = Site::current());
[[noreturn]] void RunTimeError(int number, std::string_view report,
                               const Site& where = Site::current());

// For a program of the suite's own on Linux (korvastat): from now on a stop writes no
// "Runtime error NNN at SSSS:OOOO." line, only its one report line on standard error;
// the exit code stays the error number.
void LeaveOutRuntimeErrorLine();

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

// Cleanup actions run (last added first) by RunTimeError and Exit; the handler of an
// ending signal runs a list of its own (ending_signals.h). An action must be safe to run
// more than once.
using CleanupAction = void (*)();
void AddCleanup(CleanupAction action);
// The file layer's own cleanup (the temporary files of unfinished replacements removed),
// which it sets when it makes its first temporary file: run first of all, so that nothing
// a run had not finished stays behind whatever the other actions do.
void SetFileCleanup(CleanupAction action);
void RunCleanups();

// Makes a failed `new` stop the program with error 203. A reserve of memory is held back
// and given up by the stop, so that its line and cleanups still run on an exhausted heap.
// Memory the program frees stays with it for its next use rather than going back to the
// host each time: a run asks for the same amounts area after area.
void InstallOutOfMemoryStop();

}  // namespace dos
