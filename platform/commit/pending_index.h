// The pending replacements by target path and by folder and file name (exact, and folded
// to lower case), so that a lookup of a name never walks every pending file: a run that
// writes hundreds of files looks names up as often.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dos::internal {

class PendingIndex {
 public:
  // The replacement at place `at` of the pending list, added last.
  void Add(const std::string& targetPath, size_t at);
  // After places changed (one left the list): indexes the list afresh, each place by
  // the TargetPath of its replacement.
  template <typename List>
  void Rebuild(const List& list) {
    Clear();
    for (size_t at = 0; at < list.size(); ++at) Add(list[at].TargetPath, at);
  }
  void Clear();
  std::optional<size_t> ByTarget(std::string_view targetPath) const;
  // The one in `folder` named `name`, else the first added whose name equals it without
  // regard to ASCII case.
  std::optional<size_t> InFolder(std::string_view folder, std::string_view name) const;

 private:
  std::unordered_map<std::string, size_t> Targets;
  std::unordered_map<std::string, size_t> Names;        // folder, NUL, name
  std::unordered_map<std::string, size_t> FoldedNames;  // folder, NUL, name in lower case
};

}  // namespace dos::internal
