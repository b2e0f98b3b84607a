#include "tests/support/file_reads.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>

#include "platform/host/ascii_case.h"

namespace suite_test {

void WriteText(dos::File& file, std::string_view text, const dos::Site& where) {
  dos::Write(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), where);
}

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRunLockName = "korvan.lck";

std::set<std::string> Names(const fs::path& folder, bool withRunLock) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (withRunLock || name != kRunLockName) names.insert(name);
  }
  return names;
}

}  // namespace

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = FileText(file);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFile(const fs::path& file, std::string_view content) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "test support: can't write %s\n", file.c_str());
    std::abort();
  }
}

std::vector<uint8_t> BytesOf(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string TextOf(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::set<std::string> EntriesOf(const fs::path& folder) { return Names(folder, false); }

std::set<std::string> AllEntriesOf(const fs::path& folder) { return Names(folder, true); }

fs::path FindCaseBlind(const fs::path& folder, std::string_view name) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (ascii::EqualNoCase(entry.path().filename().string(), name)) return entry.path();
  return {};
}

FolderSnapshot SnapshotFolder(const fs::path& folder) {
  FolderSnapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == kRunLockName) continue;
    files.emplace(fs::relative(entry.path(), folder).string(), FileText(entry.path()));
  }
  return files;
}

FolderSnapshot WholeSnapshotOf(const fs::path& folder) {
  FolderSnapshot entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries.emplace(fs::relative(entry.path(), folder).string(),
                    entry.is_regular_file() ? FileText(entry.path()) : std::string("<folder>"));
  }
  return entries;
}

}  // namespace suite_test
