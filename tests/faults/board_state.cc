// Snapshots and comparisons of whole board folders.
#include "tests/faults/board_state.h"

#include "tests/support/file_reads.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempPrefix = ".kvx~";

bool IsTemporary(const fs::path& file) { return file.filename().string().starts_with(kTempPrefix); }

}  // namespace

BoardFiles SnapshotBoard(const fs::path& board) {
  BoardFiles files = suite_test::SnapshotFolder(board);
  std::erase_if(files, [](const auto& file) { return IsTemporary(file.first); });
  return files;
}

std::vector<std::string> TemporariesUnder(const fs::path& board) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(board)) {
    if (IsTemporary(entry.path())) names.push_back(fs::relative(entry.path(), board).string());
  }
  return names;
}

void CopyBoard(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

StateMatch MatchState(const BoardFiles& seen, const BoardFiles& before, const BoardFiles& after) {
  if (seen == before) return StateMatch::Old;
  if (seen == after) return StateMatch::New;
  return StateMatch::Mixed;
}

std::vector<std::string> DifferingFiles(const BoardFiles& one, const BoardFiles& other) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : one) {
    auto match = other.find(name);
    if (match == other.end() || match->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : other) {
    if (!one.contains(name)) names.push_back(name);
  }
  return names;
}

}  // namespace faults
