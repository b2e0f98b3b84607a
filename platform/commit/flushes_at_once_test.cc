// Flushes issued at once: every job is done, each result lands on its own job, whichever
// route took it, and the ring is the route wherever the kernel gives one.
#include "platform/commit/flushes_at_once.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/io_uring.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/host/test_seams.h"
#include "tests/support/ring_refusal.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

// Can this process set up a ring, asked of the kernel directly?
bool KernelGivesRing() {
#if SUITE_HAVE_LIBURING
  io_uring_params parameters{};
  const long fd = syscall(__NR_io_uring_setup, 4, &parameters);
  if (fd < 0) return false;
  close(static_cast<int>(fd));
  return true;
#else
  return false;
#endif
}

// Jobs written as letters: f a file with data to flush, d the current folder (fsync),
// p a pipe (it can't be flushed: EINVAL), x no descriptor at all (EBADF).
struct JobsOf {
  std::vector<FlushJob> Jobs;
  std::vector<int> Expected;
  std::vector<int> Opened;

  explicit JobsOf(const std::string& letters) {
    for (const char letter : letters) {
      int fd = -1;
      int expected = 0;
      if (letter == 'f') {
        const std::string name = "file" + std::to_string(Jobs.size());
        fd = Open(open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        EXPECT_EQ(write(fd, "x", 1), 1);
      } else if (letter == 'd') {
        fd = Open(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      } else if (letter == 'p') {
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        Opened.push_back(ends[1]);
        fd = Open(ends[0]);
        expected = EINVAL;
      } else {
        expected = EBADF;
      }
      Jobs.push_back({fd, letter != 'd', -1});
      Expected.push_back(expected);
    }
  }
  ~JobsOf() {
    for (const int fd : Opened) close(fd);
  }
  JobsOf(const JobsOf&) = delete;
  JobsOf& operator=(const JobsOf&) = delete;

  int Open(int fd) {
    EXPECT_GE(fd, 0);
    Opened.push_back(fd);
    return fd;
  }
};

TEST(FlushesAtOnce, EveryResultIsItsOwnJobs) {
  suite_test::ScratchFolder folder;
  const bool ring = KernelGivesRing();
  const std::string forty(40, 'f');
  // The ring for every job count, but where the case says otherwise.
  const FlushSettings always{1024, 1, false};
  const struct {
    const char* Label;
    std::string Letters;
    FlushSettings Settings;
    bool Ring;  // the route is the ring (where the kernel gives one)
  } cases[] = {
      {"no job: no ring set up", "", always, false},
      {"one file", "f", always, true},
      {"failures among files and a folder", "ffpfxfdf", always, true},
      {"forty files, one round", forty + "px", {}, true},
      {"rounds of four, a failure in each", "fpffxffpfdfx", {4, 1, false}, true},
      {"rounds of four, the last one short", "ffpfxfdfpf", {4, 1, false}, true},
      {"rounds of one", "fxpd", {1, 1, false}, true},
      {"fewer jobs than the ring is worth: the threads", "ffpfxfdf", {}, false},
      {"ring refused: the threads", "ffpfxfdf", {1024, 1, true}, false},
      {"ring refused, forty files", forty + "xp", {1024, 1, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    JobsOf jobs(c.Letters);
    SetFlushSettingsForTesting(c.Settings);
    const FlushRoute route = FlushAtOnce(jobs.Jobs);
    SetFlushSettingsForTesting({});
    const bool ringWanted = ring && c.Ring;
    EXPECT_EQ(route, ringWanted ? FlushRoute::Ring : FlushRoute::Threads);
    for (size_t k = 0; k < jobs.Jobs.size(); ++k)
      EXPECT_EQ(jobs.Jobs[k].Error, jobs.Expected[k]) << "job " << k << " " << c.Letters[k];
  }
}

// A ring the kernel refuses to set up leaves every job to the threads, each result still
// its own job's. Run in a child process, which the refusal stays with.
TEST(FlushesAtOnce, ARingTheKernelRefusesLeavesTheJobsToTheThreads) {
  suite_test::ScratchFolder folder;
  for (const int error : {ENOSYS, EPERM}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!suite_test::RefuseRingSetup(error)) _exit(2);
      JobsOf jobs("ffpfxfdf");
      SetFlushSettingsForTesting({1024, 1, false});
      bool right = FlushAtOnce(jobs.Jobs) == FlushRoute::Threads;
      for (size_t k = 0; k < jobs.Jobs.size(); ++k)
        right = right && jobs.Jobs[k].Error == jobs.Expected[k];
      _exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << error;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with " << error << " (2: no filter)";
  }
}

// The ids of this process's own threads, from its task folder; the kernel's workers of a
// ring (named iou-...), which come and go by themselves, are left out.
std::set<std::string> Threads() {
  std::set<std::string> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (!name.starts_with("iou-")) ids.insert(task.path().filename().string());
  }
  return ids;
}

// The helpers started for one round take the next rounds too: rounds of every size after
// the largest start no thread, and each result is still its own job's. A child of fork,
// which has none of its parent's helpers, gets its jobs done all the same.
TEST(FlushesAtOnce, HelpersStayForTheNextRounds) {
  suite_test::ScratchFolder folder;
  SetFlushSettingsForTesting({1024, 1, true});
  {
    JobsOf largest("ffffffffff");
    EXPECT_EQ(FlushAtOnce(largest.Jobs), FlushRoute::Threads);
  }
  // Eight helpers stay parked beside this thread.
  const std::set<std::string> threads = Threads();
  EXPECT_EQ(threads.size(), 9u);
  for (const char* letters : {"ff", "fpd", "ffpfxfdfff", "f", "dd", "fxfxfxfxfxfx"}) {
    SCOPED_TRACE(letters);
    JobsOf jobs(letters);
    EXPECT_EQ(FlushAtOnce(jobs.Jobs), FlushRoute::Threads);
    for (size_t k = 0; k < jobs.Jobs.size(); ++k)
      EXPECT_EQ(jobs.Jobs[k].Error, jobs.Expected[k]) << "job " << k << " " << letters[k];
    EXPECT_EQ(Threads(), threads);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool right = true;
    for (const char* letters : {"ffpfxfdf", "fd", "ffpfxfdf"}) {
      JobsOf jobs(letters);
      right = right && FlushAtOnce(jobs.Jobs) == FlushRoute::Threads;
      for (size_t k = 0; k < jobs.Jobs.size(); ++k)
        right = right && jobs.Jobs[k].Error == jobs.Expected[k];
    }
    _exit(right ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  SetFlushSettingsForTesting({});
}

}  // namespace
}  // namespace dos
