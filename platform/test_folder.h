// A fresh scratch folder that is the current directory for the length of a test.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dos::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvx-test-XXXXXX").string();
    Path = mkdtemp(pattern.data());
    Previous = std::filesystem::current_path();
    std::filesystem::current_path(Path);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(Previous);
    std::error_code ignored;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(Path, ignored);
  }
  std::filesystem::path Path;
  std::filesystem::path Previous;
};

inline void PutFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted.
inline std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// For a death test's child: every later open of the process fails with EMFILE.
inline void UseUpFileDescriptors() {
  int lowest = dup(0);
  close(lowest);
  const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
  setrlimit(RLIMIT_NOFILE, &limit);
}

// For a death test's child: permission bits count from here on, also for a test run as
// root (which becomes the unprivileged user 65534).
inline void DropPrivileges() {
  if (geteuid() != 0) return;
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(125);
}

}  // namespace dos::testing
