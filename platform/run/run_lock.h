// One run at a time: the programs of the suite that share a working folder take turns.
//
// The lock is an open-file-description lock on korvan.lck in the working folder. The
// kernel drops it when its holder ends in any way (a SIGKILL included), and it works on
// network file systems that support POSIX locks. The file may stay on disk; it holds
// the process id of the last holder, for the line of a program that waits.
#pragma once

#include <chrono>
#include <string_view>

namespace dos {

// The lock file's name in the working folder.
inline constexpr const char* kRunLockName = "korvan.lck";
// How long a program waits for the run of another one before it gives up.
inline constexpr std::chrono::minutes kRunLockWaitLimit{10};
// The exit code of a program that gave up waiting.
inline constexpr int kRunLockTimeoutExitCode = 33;

// Takes the lock, held until ReleaseRunLock or the end of the process. While another
// program holds it, writes one line ("<programName> waits for the run of another program
// of the suite (pid 1234) to end.") and tries again every 100 ms; after `waitLimit` it
// writes "<programName> gave up waiting for ..." and ends with kRunLockTimeoutExitCode.
// A lock file that can't be opened or locked is the run-time error stop. Taking a lock
// already held does nothing.
void HoldRunLock(std::string_view programName);
void HoldRunLock(std::string_view programName, std::chrono::milliseconds waitLimit);
void ReleaseRunLock();
// Releases the lock of a program that stops before its work began: a korvan.lck that
// this process created is removed first, while it still holds it, so that it leaves no
// file behind and never removes another run's lock. A program that waited on the
// removed file opens korvan.lck anew once it gets the lock.
void WithdrawRunLock();
// The same lock for a program that only reads: it waits (with the same line and limit)
// while a program that writes holds the lock, and shares it with other readers. It
// creates nothing: without korvan.lck no program of the suite has run in this folder.
void HoldRunLockForReading(std::string_view programName);

// Removes from the folder the temporary files of runs that ended (killed, or on a host
// that went down). While no other program of the suite holds the lock, every one that is
// not this process's own is such a file, whatever process has its id now: a reader takes
// the lock for writing for the time it takes (where it could open korvan.lck for
// writing), then shares it again. Otherwise, and without a lock, only those whose process
// is gone (orphaned_temps.h).
void RemoveTemporariesOfEndedRuns(std::string_view dosFolder);

// What every program does before it reads any file: takes the run lock, completes or
// discards an interrupted commit (see intent_record.h), and removes the temporary files
// of ended runs from the working folder.
void StartGuardedWork(std::string_view programName);

}  // namespace dos
