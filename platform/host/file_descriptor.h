// An open descriptor of the host that closes itself: movable, not copyable.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace dos {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : Fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Drop();
      Fd = std::exchange(other.Fd, -1);
    }
    return *this;
  }
  ~FileDescriptor() { Drop(); }

  bool IsOpen() const { return Fd >= 0; }
  int Get() const { return Fd; }
  // Hands the descriptor on: from now on the caller closes it.
  int Release() { return std::exchange(Fd, -1); }
  // Closes it now: 0 or the host's errno.
  int Close() {
    if (Fd < 0) return 0;
    return close(std::exchange(Fd, -1)) == 0 ? 0 : errno;
  }

 private:
  void Drop() {
    if (Fd >= 0) close(std::exchange(Fd, -1));
  }

  int Fd = -1;
};

}  // namespace dos
