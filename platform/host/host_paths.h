// The parts of a host path, and the names of the layer's own temporary files.
#pragma once

#include <string>
#include <string_view>

namespace dos::internal {

// Temporary files of replacements carry this prefix; name lookups pass over them.
constexpr std::string_view kTempPrefix = ".kvx~";
bool IsTempName(std::string_view name);

// "a/b/c" -> "a/b"; "c" -> "."; "/c" -> "/".
std::string FolderOf(std::string_view hostPath);
// "a/b/c" -> "c".
std::string BaseNameOf(std::string_view hostPath);

}  // namespace dos::internal
