// The parts of a host path, and the names of the layer's own temporary files.
#include "platform/host/host_paths.h"

namespace dos::internal {

bool IsTempName(std::string_view name) { return name.starts_with(kTempPrefix); }

std::string FolderOf(std::string_view hostPath) {
  size_t slash = hostPath.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(hostPath.substr(0, slash));
}

std::string BaseNameOf(std::string_view hostPath) {
  size_t slash = hostPath.find_last_of('/');
  return std::string(slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1));
}

}  // namespace dos::internal
