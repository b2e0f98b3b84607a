#include "tests/support/scratch_folder.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace suite_test {

namespace fs = std::filesystem;

namespace {

// Scratch folders made by this process, removed when it ends normally. A forked child
// (an expected stop) ends with exit() too, so each folder remembers the process that
// made it and only that process removes it.
struct ScratchRegistry {
  std::vector<std::pair<pid_t, fs::path>> Folders;
  ~ScratchRegistry() {
    if (std::getenv("SUITE_KEEP_SCRATCH") != nullptr) return;
    for (const auto& [owner, path] : Folders) {
      if (owner == getpid()) RemoveScratchFolder(path);
    }
  }
};

ScratchRegistry& Registry() {
  static ScratchRegistry registry;
  return registry;
}

}  // namespace

fs::path MakeScratchFolder(std::string_view name) {
  std::string pattern = "/tmp/";
  for (char c : name) pattern += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  pattern += "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("scratch folder: mkdtemp");
    std::abort();
  }
  Registry().Folders.emplace_back(getpid(), pattern);
  return pattern;
}

void RemoveScratchFolder(const fs::path& folder) {
  if (std::getenv("SUITE_KEEP_SCRATCH") != nullptr) return;
  std::error_code ignored;
  // Folders a test made read-only must be writable again before their entries go.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(folder, ignored);
}

CurrentFolder::CurrentFolder(const fs::path& folder) : Previous(fs::current_path()) {
  fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
  std::error_code ignored;
  fs::current_path(Previous, ignored);
}

ScratchFolder::ScratchFolder(std::string_view name) : Path(MakeScratchFolder(name)) {
  Here.emplace(Path);
}

ScratchFolder::~ScratchFolder() {
  Here.reset();
  RemoveScratchFolder(Path);
}

std::string WithFolder(std::string text, const std::string& folder) {
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
    text.replace(at, 1, folder);
  return text;
}

}  // namespace suite_test
