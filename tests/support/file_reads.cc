/*
 * Reads, writes, lists and snapshots files for tests. The byte and text readers share one stream
 * read, the two listings share one directory scan, and the three snapshots walk a folder
 * recursively into a map from relative name to content. They differ in what they take: one turns
 * the history into text and skips its journal, one keeps raw bytes, and one records every entry,
 * folders too.
 */
#include "tests/support/file_reads.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>

#include "history/history_text.h"
#include "platform/host/ascii_case.h"

namespace suite_test {

void WriteText(dos::File& file, std::string_view text, const dos::Site& where) {
  dos::Write(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), where);
}

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRunLockName = "korvan.lck";

constexpr std::string_view kHistoryName = "korvan.db";

// A history as what it says (its views), so that two that say the same compare equal.
// With its journal beside it, it is read as the next program would find it, the journal
// played back, from a copy of both: the folder looked at stays as it is.
std::string ContentForComparison(const fs::path& file) {
  // The file name alone decides, so a history in a subfolder is also compared by its views; any
  // other file is compared byte for byte.
  if (file.filename() != kHistoryName) return FileText(file);
  const fs::path journal = file.string() + "-journal";
  // With an error code passed, a failed look counts as no journal instead of throwing.
  std::error_code error;
  if (!fs::exists(journal, error)) return "<korvan.db>\n" + history::HistoryText(file.string());
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char place[] = "/tmp/history-look-XXXXXX";
  if (mkdtemp(place) == nullptr) return "<korvan.db: no scratch folder to read it in>";
  const fs::path copy = fs::path(place) / kHistoryName;
  fs::copy_file(file, copy);
  fs::copy_file(journal, copy.string() + "-journal");
  // The copy can take over a read-only mode from the original, and playing the journal back has to
  // write to it.
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
  std::string text = "<korvan.db>\n" + history::HistoryText(copy.string(), /*playJournal=*/true);
  fs::remove_all(place);
  return text;
}

// What a history's rollback journal holds says nothing once it is not hot.
bool IsHistoryJournal(const fs::path& file) {
  return file.filename() == std::string(kHistoryName) + "-journal";
}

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
  // Where char is signed, byte 0x82 arrives as -126 and converts to 130, which is 0x82 again.
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileText(const fs::path& file) {
  // A file that can't be opened gives no characters, so it reads the same as an empty one.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFile(const fs::path& file, std::string_view content) {
  // A bare file name has an empty parent path, which is no folder to create.
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing comes before the check because buffered bytes may reach the disk only now, and a
  // failure then still sets the stream's state.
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
  // Directory order is unspecified: of two names that differ only in case, either may be returned,
  // spelled as on disk.
  for (const auto& entry : fs::directory_iterator(folder))
    if (ascii::EqualNoCase(entry.path().filename().string(), name)) return entry.path();
  return {};
}

FolderSnapshot SnapshotFolder(const fs::path& folder) {
  FolderSnapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are passed over, so an empty folder added by a run doesn't show in this snapshot.
    if (!entry.is_regular_file() || entry.path().filename() == kRunLockName ||
        IsHistoryJournal(entry.path()))
      continue;
    files.emplace(fs::relative(entry.path(), folder).string(), ContentForComparison(entry.path()));
  }
  return files;
}

FolderSnapshot BytesOfFolder(const fs::path& folder) {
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
    // Whatever is not a regular file is recorded under the same marker, so an added or removed
    // empty folder changes the map.
    entries.emplace(fs::relative(entry.path(), folder).string(),
                    entry.is_regular_file() ? FileText(entry.path()) : std::string("<folder>"));
  }
  return entries;
}

}  // namespace suite_test
