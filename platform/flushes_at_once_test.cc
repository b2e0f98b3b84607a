// Flushes issued at once: every job is done, and each result lands on its own job.
#include "platform/flushes_at_once.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

TEST(FlushesAtOnce, EveryResultIsItsOwnJobs) {
  suite_test::ScratchFolder folder;
  for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{40}}) {
    SCOPED_TRACE(count);
    std::vector<FlushJob> jobs;
    for (size_t k = 0; k < count; ++k) {
      const std::string name = "file" + std::to_string(k);
      const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, "x", 1), 1);
      jobs.push_back({fd, true, -1});
    }
    if (count >= 2) {
      jobs[count / 2].Fd = -1;  // a flush that fails, among ones that work
      jobs.push_back({open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), false, -1});
    }
    FlushAtOnce(jobs);
    for (size_t k = 0; k < jobs.size(); ++k) {
      const bool failing = count >= 2 && k == count / 2;
      EXPECT_EQ(jobs[k].Error, failing ? EBADF : 0) << "job " << k;
      if (jobs[k].Fd >= 0) close(jobs[k].Fd);
    }
  }
}

}  // namespace
}  // namespace dos
