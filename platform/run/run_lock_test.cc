// The run lock between real processes: a second program waits for the first, whichever way
// the first ends, and never longer than its limit.
#include "platform/run/run_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

namespace dos {
namespace {

using namespace std::chrono_literals;
using suite_test::ExpectStop;
using suite_test::ScratchFolder;

void WriteLineToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

// A child process that takes the lock, tells the parent through a pipe, then waits to be
// ended (it exits once the parent closes its end of the second pipe).
struct Holder {
  pid_t Pid = -1;
  int Release = -1;
};

Holder StartHolder(bool withdraw = false) {
  int ready[2], release[2];
  EXPECT_EQ(pipe(ready), 0);
  EXPECT_EQ(pipe(release), 0);
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(release[1]);
    HoldRunLock("HOLDER");
    char byte = 'x';
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    while (read(release[0], &byte, 1) > 0) {
    }
    if (withdraw) WithdrawRunLock();
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char byte = 0;
  EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the holder did not get the lock";
  close(ready[0]);
  return {child, release[1]};
}

void EndHolder(Holder& holder, bool kill) {
  if (kill) {
    ::kill(holder.Pid, SIGKILL);
  }
  close(holder.Release);
  int status = 0;
  waitpid(holder.Pid, &status, 0);
}

// A child that takes the lock and ends with 0; its stderr goes to `output`. It closes its
// copy of the holder's pipe, so that the holder sees the parent close it.
pid_t StartWaiter(int output, int holderRelease = -1) {
  pid_t child = fork();
  if (child == 0) {
    if (holderRelease >= 0) close(holderRelease);
    dup2(output, 2);
    SetErrorLineWriter(WriteLineToStderr);
    HoldRunLock("KORVANEX");
    _exit(0);
  }
  return child;
}

// Has the process ended within `limit`? Its exit status lands in `status`.
bool EndsWithin(pid_t pid, std::chrono::milliseconds limit, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(10000);
  }
  return false;
}

std::string ReadAll(int fd) {
  std::string text;
  char chunk[256];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
  return text;
}

TEST(RunLock, SecondProgramWaitsUntilTheFirstEndsHoweverItEnds) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "holder killed" : "holder ended");
    ScratchFolder folder;
    Holder holder = StartHolder();
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    pid_t waiter = StartWaiter(output[1], holder.Release);
    close(output[1]);
    int status = 0;
    EXPECT_FALSE(EndsWithin(waiter, 400ms, status)) << "ran while the lock was held";
    EndHolder(holder, killed);
    ASSERT_TRUE(EndsWithin(waiter, 2000ms, status)) << "still waiting after the holder ended";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(output[0]),
              "KORVANEX waits for the run of another program of the suite (pid " +
                  std::to_string(holder.Pid) + ") to end.\n");
    close(output[0]);
  }
}

TEST(RunLock, FreeLockIsTakenWithoutALineAndReleased) {
  ScratchFolder folder;
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  pid_t first = StartWaiter(output[1]);
  int status = 0;
  ASSERT_TRUE(EndsWithin(first, 2000ms, status));
  HoldRunLock("KORVANEX");
  HoldRunLock("KORVANEX");  // already held: nothing happens
  ReleaseRunLock();
  pid_t second = StartWaiter(output[1]);
  close(output[1]);
  ASSERT_TRUE(EndsWithin(second, 2000ms, status)) << "the released lock was still held";
  EXPECT_EQ(ReadAll(output[0]), "");
  close(output[0]);
}

TEST(RunLock, WaitGivesUpAfterItsLimit) {
  ScratchFolder folder;
  Holder holder = StartHolder();
  ExpectStop(
      kRunLockTimeoutExitCode,
      [&] {
        SetErrorLineWriter(WriteLineToStderr);
        HoldRunLock("TALVERIN", 300ms);
      },
      suite_test::ErrorsMatching(
          "TALVERIN waits for .*\nTALVERIN gave up waiting for the run of another program of the "
          "suite \\(pid [0-9]+\\)\\."));
  EndHolder(holder, false);
}

std::string FileText(const char* name) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "(none)";
  std::string text = ReadAll(fd);
  close(fd);
  return text;
}

// A program that stops before its work withdraws the lock: the korvan.lck it created goes,
// one that was there before stays.
TEST(RunLock, WithdrawnLockRemovesOnlyTheFileItCreated) {
  ScratchFolder folder;
  HoldRunLock("KORVANEX");
  WithdrawRunLock();
  EXPECT_EQ(FileText(kRunLockName), "(none)");
  int fd = open(kRunLockName, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // A longer number than any process id: what is left of it behind the new one goes.
  ASSERT_EQ(write(fd, "43210987654\n", 12), 12);
  close(fd);
  HoldRunLock("KORVANEX");
  WithdrawRunLock();
  EXPECT_EQ(FileText(kRunLockName), std::to_string(getpid()) + "\n") << "the file stays";
  HoldRunLock("KORVANEX", 100ms);  // and the lock was released
  ReleaseRunLock();
}

// A program that waited on a lock file that its creator removed holds korvan.lck itself,
// not the removed file, which a third program would never see.
TEST(RunLock, WaiterOnAWithdrawnLockHoldsTheLockFileAnew) {
  ScratchFolder folder;
  Holder holder = StartHolder(/*withdraw=*/true);
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  pid_t waiter = StartWaiter(output[1], holder.Release);
  close(output[1]);
  int status = 0;
  EXPECT_FALSE(EndsWithin(waiter, 300ms, status)) << "ran while the lock was held";
  EndHolder(holder, false);
  ASSERT_TRUE(EndsWithin(waiter, 2000ms, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(FileText(kRunLockName), std::to_string(waiter) + "\n");
  close(output[0]);
}

// A program that the holder starts (and that outlives it) must not hold the lock: the lock
// file is closed on exec.
TEST(RunLock, LockDoesNotPassIntoStartedPrograms) {
  ScratchFolder folder;
  pid_t holder = fork();
  if (holder == 0) {
    HoldRunLock("HOLDER");
    pid_t sleeper = 0;
    char sleep[] = "sleep", seconds[] = "3";
    char* arguments[] = {sleep, seconds, nullptr};
    if (posix_spawnp(&sleeper, "sleep", nullptr, nullptr, arguments, environ) != 0) _exit(2);
    _exit(0);
  }
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto start = std::chrono::steady_clock::now();
  HoldRunLock("KORVANEX", 2000ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  ReleaseRunLock();
}

}  // namespace
}  // namespace dos
