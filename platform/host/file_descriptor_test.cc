// An owning descriptor closes what it holds once, whoever holds it last.
#include "platform/host/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <utility>

namespace dos {
namespace {

bool IsOpenOnHost(int fd) { return fcntl(fd, F_GETFD) != -1; }

int OpenDevNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(FileDescriptor, ClosesOnceWhenItsLastHolderGoes) {
  int raw = OpenDevNull();
  ASSERT_GE(raw, 0);
  {
    FileDescriptor first(raw);
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.Get(), raw);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_TRUE(IsOpenOnHost(raw));
  }
  EXPECT_FALSE(IsOpenOnHost(raw));
}

TEST(FileDescriptor, AssignedOverClosesWhatItHeld) {
  int held = OpenDevNull();
  int other = OpenDevNull();
  FileDescriptor fd(held);
  fd = FileDescriptor(other);
  EXPECT_FALSE(IsOpenOnHost(held));
  EXPECT_TRUE(IsOpenOnHost(other));
  EXPECT_EQ(fd.Close(), 0);
  EXPECT_FALSE(IsOpenOnHost(other));
  EXPECT_EQ(fd.Close(), 0);  // nothing left to close
}

TEST(FileDescriptor, ReleasedIsLeftOpenForItsNewOwner) {
  int raw = OpenDevNull();
  {
    FileDescriptor fd(raw);
    EXPECT_EQ(fd.Release(), raw);
    EXPECT_FALSE(fd.IsOpen());
  }
  EXPECT_TRUE(IsOpenOnHost(raw));
  close(raw);
}

}  // namespace
}  // namespace dos
