// The run lock on korvan.lck, and the start of every program's file work.
#include "platform/run/run_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/commit/commit_participant.h"
#include "platform/commit/commit_recovery.h"
#include "platform/commit/intent_record.h"
#include "platform/files/dos_files.h"
#include "platform/host/file_owner.h"
#include "platform/names/dos_names.h"
#include "platform/run/orphaned_temps.h"
#include "platform/stop/dos_errors.h"
#include "platform/stop/error_report.h"

namespace dos {

namespace {

constexpr long kPollNanoseconds = 100L * 1000 * 1000;

int lockFd = -1;
bool lockCreatedHere = false;  // korvan.lck did not exist before this process took it
short lockType = F_UNLCK;      // how it is held: F_WRLCK, or F_RDLCK for a reader
bool lockWritable = false;     // opened for writing, so that a reader may take it alone

// The stop of a failed call on korvan.lck, which names it as every file stop does.
[[noreturn]] void LockFileError(HostOperation operation, int hostErrno, const Site& where) {
  HostFileError(operation, kRunLockName, kRunLockName, hostErrno, where);
}

// Tries the lock once: true when taken, false when another process holds it in a way
// that excludes `type` (a reader excludes writers only, a writer everybody).
bool TryLock(int fd, short type, const Site& where) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  LockFileError(HostOperation::Open, errno, where);
}

// Is the locked file still the one korvan.lck names? A program that created it and then
// stopped for a missing korvanex.cfg removes it while holding it; whoever waited on it
// then holds a file no other program will find, and must open korvan.lck anew.
// A look that fails for another reason than a removed file can't tell: the lock stands.
bool StillTheLockFile(int fd) {
  struct stat held, named;
  if (fstat(fd, &held) != 0) return true;
  if (stat(kRunLockName, &named) != 0) return errno != ENOENT;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Opens korvan.lck, creating it when it is not there; tells which of the two it did.
int OpenLockFile(bool& created, const Site& where) {
  while (true) {
    int fd = open(kRunLockName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = true;
      internal::TakeFolderOwner(fd, ".");
      return fd;
    }
    if (errno != EEXIST) LockFileError(HostOperation::Create, errno, where);
    fd = open(kRunLockName, O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      created = false;
      return fd;
    }
    // Numbered as the create it stands for: a read-only file system stops with 150.
    if (errno != ENOENT) LockFileError(HostOperation::Create, errno, where);
  }
}

// " (pid 1234)" from the lock file, or nothing when it holds no number yet.
std::string HolderText(int fd) {
  char text[16] = {};
  ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return "";
  std::string digits;
  for (ssize_t k = 0; k < got && text[k] >= '0' && text[k] <= '9'; ++k) digits.push_back(text[k]);
  return digits.empty() ? "" : " (pid " + digits + ")";
}

// Notes the holder's process id for a program that waits. Only the waiting line reads
// it, so a failure here changes nothing else and is passed over. The number is written
// over the earlier one, and the file cut behind it only when that was longer: a cut to
// nothing on every run frees the file's block and has a new one allocated.
void NoteHolder(int fd) {
  const std::string pid = std::to_string(getpid()) + "\n";
  const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
  struct stat info;
  if (written == static_cast<ssize_t>(pid.size()) && fstat(fd, &info) == 0 &&
      info.st_size > static_cast<off_t>(pid.size())) {
    const int ignored = ftruncate(fd, static_cast<off_t>(pid.size()));
    (void)ignored;
  }
}

void Pause() {
  struct timespec pause{0, kPollNanoseconds};
  nanosleep(&pause, nullptr);
}

// Takes the lock of `type` on `fd`, waiting with one line while another program holds
// it; gives up after `waitLimit` with the exit code of a program that gave up.
void TakeLock(int fd, short type, std::string_view programName, std::chrono::milliseconds waitLimit,
              const Site& where) {
  if (TryLock(fd, type, where)) return;
  const std::string holder = HolderText(fd);
  const std::string name(programName);
  WriteNoticeLine(name + " waits for the run of another program of the suite" + holder +
                  " to end.");
  const auto deadline = std::chrono::steady_clock::now() + waitLimit;
  do {
    if (std::chrono::steady_clock::now() >= deadline) {
      close(fd);
      WriteNoticeLine(name + " gave up waiting for the run of another program of the suite" +
                      holder + ".");
      Exit(kRunLockTimeoutExitCode);
    }
    Pause();
  } while (!TryLock(fd, type, where));
}

}  // namespace

void HoldRunLock(std::string_view programName) {
  HoldRunLock(programName,
              std::chrono::duration_cast<std::chrono::milliseconds>(kRunLockWaitLimit));
}

void HoldRunLock(std::string_view programName, std::chrono::milliseconds waitLimit) {
  if (lockFd >= 0) return;
  const Site where = Site::current();
  bool created = false;
  int fd = OpenLockFile(created, where);
  TakeLock(fd, F_WRLCK, programName, waitLimit, where);
  while (!StillTheLockFile(fd)) {
    close(fd);
    fd = OpenLockFile(created, where);
    TakeLock(fd, F_WRLCK, programName, waitLimit, where);
  }
  NoteHolder(fd);
  lockFd = fd;
  lockCreatedHere = created;
  lockType = F_WRLCK;
  lockWritable = true;
}

void HoldRunLockForReading(std::string_view programName) {
  if (lockFd >= 0) return;
  const Site where = Site::current();
  while (true) {
    // Opened for writing where it may be, which changes nothing in it but lets the reader
    // hold the lock alone for a moment (RemoveTemporariesOfEndedRuns).
    int fd = open(kRunLockName, O_RDWR | O_CLOEXEC);
    const bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
      fd = open(kRunLockName, O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return;  // no program of the suite has run here
    if (fd < 0) LockFileError(HostOperation::Open, errno, where);
    TakeLock(fd, F_RDLCK, programName,
             std::chrono::duration_cast<std::chrono::milliseconds>(kRunLockWaitLimit), where);
    if (StillTheLockFile(fd)) {
      lockFd = fd;
      lockType = F_RDLCK;
      lockWritable = writable;
      return;
    }
    close(fd);
  }
}

void ReleaseRunLock() {
  if (lockFd < 0) return;
  close(lockFd);
  lockFd = -1;
  lockCreatedHere = false;
  lockType = F_UNLCK;
  lockWritable = false;
}

void WithdrawRunLock() {
  if (lockFd >= 0 && lockCreatedHere && StillTheLockFile(lockFd)) unlink(kRunLockName);
  ReleaseRunLock();
}

void RemoveTemporariesOfEndedRuns(std::string_view dosFolder) {
  const Site where = Site::current();
  if (lockFd >= 0 && lockType == F_WRLCK) {
    RemoveEveryOtherTemporary(dosFolder);
  } else if (lockFd >= 0 && lockWritable && TryLock(lockFd, F_WRLCK, where)) {
    // Alone: no other program of the suite runs, and none starts until it is shared again.
    RemoveEveryOtherTemporary(dosFolder);
    TryLock(lockFd, F_RDLCK, where);  // giving up a writer's claim always succeeds
  } else {
    RemoveOrphanedTemporaries(dosFolder);
  }
}

void StartGuardedWork(std::string_view programName) {
  HoldRunLock(programName);
  // Under the lock no other program of the suite changes the folders: one listing each
  // serves the whole run.
  KeepFolderListings(true);
  RecoverInterruptedCommit();
  if (const CommitParticipant& participant = CurrentCommitParticipant(); participant.AtStart)
    participant.AtStart();
  RemoveOrphanedTemporaries(".");
}

}  // namespace dos
