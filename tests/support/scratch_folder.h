// Scratch folders for tests, and the current directory held for the length of a test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace suite_test {

// A new folder /tmp/<name>-XXXXXX; characters other than letters, digits, "-" and "_"
// in the name become "_". It is removed when the process that made it ends normally
// (not by a forked child); SUITE_KEEP_SCRATCH=1 keeps it for a look.
std::filesystem::path MakeScratchFolder(std::string_view name);

// A fresh scratch folder named `prefix`, "_" and the name of the running test (in test
// binaries only: it asks GoogleTest which test runs).
std::filesystem::path ScratchFolderForThisTest(std::string_view prefix);

// Removes `folder` and everything below it, read-only folders included.
void RemoveScratchFolder(const std::filesystem::path& folder);

// Makes `folder` the current directory for as long as it lives, then puts the previous
// one back (tests that run a program's operations in the test process).
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path Previous;
};

// A fresh scratch folder that is the current directory for as long as it lives; removed
// at the end, after the previous current directory is back.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view name = "kvx-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path Path;

 private:
  std::optional<CurrentFolder> Here;
};

// `text` with every "@" replaced by `folder`: expected messages that name a scratch folder.
std::string WithFolder(std::string text, const std::string& folder);

}  // namespace suite_test
