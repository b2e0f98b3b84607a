// Indexing the pending replacements.
#include "platform/commit/pending_index.h"

#include "platform/host/ascii_case.h"
#include "platform/host/host_paths.h"

namespace dos::internal {
namespace {

// Maps each pending replacement's names to its place in the list, through three hash maps: by
// target path, by folder and exact name, and by folder and lower-cased name. Add fills all three,
// and InFolder builds its keys with the same function. The NUL keeps folder "ab" with name "c"
// apart from "a" with "bc".
std::string NameKey(std::string_view folder, std::string_view name, bool folded) {
  std::string key(folder);
  key.push_back('\0');
  for (char c : name) key.push_back(folded ? ascii::Lower(c) : c);
  return key;
}

template <typename Map>
std::optional<size_t> Find(const Map& map, const std::string& key) {
  auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

}  // namespace

void PendingIndex::Add(const std::string& targetPath, size_t at) {
  const std::string folder = FolderOf(targetPath);
  const std::string name = BaseNameOf(targetPath);
  Targets.emplace(targetPath, at);
  Names.emplace(NameKey(folder, name, false), at);
  FoldedNames.emplace(NameKey(folder, name, true), at);  // the first added stays
}

void PendingIndex::Clear() {
  Targets.clear();
  Names.clear();
  FoldedNames.clear();
}

std::optional<size_t> PendingIndex::ByTarget(std::string_view targetPath) const {
  return Find(Targets, std::string(targetPath));
}

std::optional<size_t> PendingIndex::InFolder(std::string_view folder, std::string_view name) const {
  // The exact name goes first: with README and then readme added, the folded map holds only
  // README's place.
  if (std::optional<size_t> exact = Find(Names, NameKey(folder, name, false))) return exact;
  return Find(FoldedNames, NameKey(folder, name, true));
}

}  // namespace dos::internal
