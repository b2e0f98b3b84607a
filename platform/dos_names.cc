// DOS names to host paths: both separators, runs of separators as one, every component
// matched without regard to ASCII case, drive letters through ./dosdevices.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/internal.h"

namespace dos {

namespace internal {

bool IsTempName(std::string_view name) { return name.substr(0, kTempPrefix.size()) == kTempPrefix; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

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

}  // namespace internal

namespace {

using internal::EqualNoCase;

std::string Join(const std::string& folder, std::string_view name) {
  if (folder == "/") return "/" + std::string(name);
  return folder + "/" + std::string(name);
}

// 0 when there is an entry at `path`, 2 when there is none, else the DOS error of the
// failed look (a folder that can't be searched, say).
int LookAt(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) return 0;
  if (errno == ENOENT || errno == ENOTDIR) return kFileNotFound;
  return DosErrorFromHost(errno, HostOperation::Open);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `folder` named `name`: exact first, else the first case-insensitive match
// in byte order. Temporary files of pending replacements are passed over. No match is
// not an error; a folder that can't be looked at or listed is (0 or the DOS error), so a
// failed listing is never taken for a missing file.
int FindEntry(const std::string& folder, std::string_view name, std::optional<std::string>& found) {
  found.reset();
  if (name.find('\0') != std::string_view::npos || name.size() > 255) return 0;
  if (name == "." || name == "..") {
    found = std::string(name);
    return 0;
  }
  if (!internal::IsTempName(name)) {
    int look = LookAt(Join(folder, name));
    if (look == 0) {
      found = std::string(name);
      return 0;
    }
    if (look != kFileNotFound) return look;
  }
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return DosErrorFromHost(errno, HostOperation::Open);
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (internal::IsTempName(candidate) || !EqualNoCase(candidate, name)) continue;
    if (!found || candidate < *found) found = std::string(candidate);
  }
  int listing = errno;
  closedir(dir);
  return listing == 0 ? 0 : DosErrorFromHost(listing, HostOperation::Read);
}

// The same where a missing entry is all the caller needs to know.
std::optional<std::string> FindEntry(const std::string& folder, std::string_view name) {
  std::optional<std::string> found;
  FindEntry(folder, name, found);
  return found;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    if (i > start) parts.push_back(path.substr(start, i - start));
  }
  return parts;
}

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

// The host folder that stands for the start of the name, or nullopt for a missing drive.
std::optional<std::string> StartFolder(std::string_view& name) {
  if (HasDrive(name)) {
    char drive[3] = {name[0], ':', '\0'};
    name.remove_prefix(2);
    auto devices = FindEntry(".", "dosdevices");
    if (!devices || !IsFolder(*devices)) return std::nullopt;
    auto root = FindEntry(*devices, drive);
    if (!root || !IsFolder(Join(*devices, *root))) return std::nullopt;
    return Join(*devices, *root);
  }
  if (!name.empty() && IsSeparator(name[0])) return std::string("/");
  return std::string(".");
}

}  // namespace

ResolvedName ResolveDosName(std::string_view dosName) {
  ResolvedName result;
  std::string_view rest = dosName;
  auto start = StartFolder(rest);
  if (!start) {
    result.Error = kPathNotFound;
    return result;
  }
  std::vector<std::string_view> parts = Components(rest);
  std::string folder = *start;
  if (parts.empty()) {
    result.HostPath = folder;
    result.Exists = true;
    return result;
  }
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::optional<std::string> entry;
    if (int error = FindEntry(folder, parts[i], entry)) {
      result.Error = error == kFileNotFound ? kPathNotFound : error;
      return result;
    }
    if (!entry || !IsFolder(Join(folder, *entry))) {
      result.Error = kPathNotFound;
      return result;
    }
    folder = Join(folder, *entry);
  }
  std::string_view last = parts.back();
  if (last.find('\0') != std::string_view::npos || last.size() > 255) {
    result.Error = kFileNotFound;
    return result;
  }
  std::optional<std::string> entry;
  if (int error = FindEntry(folder, last, entry)) {
    result.Error = error;
  } else if (entry) {
    result.HostPath = Join(folder, *entry);
    result.Exists = true;
  } else if (const internal::Pending* pending = internal::FindPendingInFolder(folder, last)) {
    result.HostPath = pending->TargetPath;
    result.Exists = true;
  } else {
    result.HostPath = Join(folder, last);
  }
  return result;
}

bool FindFirst(std::string_view dosName, bool admitDirectories, std::string& foundName) {
  std::string_view rest = dosName;
  if (HasDrive(rest)) rest.remove_prefix(2);
  if (Components(rest).empty()) return false;   // a bare drive or root names no entry
  ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0 || !name.Exists) return false;
  struct stat info;
  bool pending = internal::FindPending(name.HostPath) != nullptr;
  if (!pending && stat(name.HostPath.c_str(), &info) != 0) return false;
  if (!pending && S_ISDIR(info.st_mode) && !admitDirectories) return false;
  foundName = internal::BaseNameOf(name.HostPath);
  for (char& c : foundName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return true;
}

}  // namespace dos
