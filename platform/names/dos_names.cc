// DOS names to host paths: both separators, runs of separators as one, every component
// matched without regard to ASCII case, drive letters through ./dosdevices.
#include "platform/names/dos_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/commit/pending_replacements.h"
#include "platform/host/ascii_case.h"
#include "platform/host/folder_listings.h"
#include "platform/host/host_paths.h"

namespace dos {

namespace {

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

// The same for entry `name` of `folder`, from the folder's listing where there is one.
bool IsFolderEntry(const std::string& folder, const std::string& name) {
  if (std::optional<bool> listed = internal::ListedEntryIsFolder(folder, name)) return *listed;
  return IsFolder(Join(folder, name));
}

// A component that no host name can be: a NUL byte, or longer than a host name may be.
bool IsBadComponent(std::string_view part) {
  return part.find('\0') != std::string_view::npos || part.size() > 255;
}

// The entry of `folder` named `name`: exact first, else the first case-insensitive match
// in byte order. Temporary files of pending replacements are passed over. No match is
// not an error; a folder that can't be looked at or listed is (0 or the DOS error, with
// the host's errno in `hostErrno`), so a failed listing is never taken for a missing file.
int FindEntry(const std::string& folder, std::string_view name, std::optional<std::string>& found,
              int* hostErrno = nullptr) {
  found.reset();
  if (IsBadComponent(name)) return 0;
  if (name == "." || name == "..") {
    found = std::string(name);
    return 0;
  }
  internal::ListedEntry listed = internal::LookUpListed(folder, name);
  if (listed.What != internal::ListedEntry::Answer::Unknown) {
    if (listed.What == internal::ListedEntry::Answer::Found) found = std::move(listed.Name);
    return 0;
  }
  if (!internal::IsTempName(name)) {
    int look = LookAt(Join(folder, name));
    if (look == 0) {
      found = std::string(name);
      return 0;
    }
    if (look != kFileNotFound) {
      if (hostErrno != nullptr) *hostErrno = errno;
      return look;
    }
  }
  internal::ScannedEntry scanned = internal::ScanFolder(folder, name);
  if (scanned.OpenErrno != 0) {
    if (hostErrno != nullptr) *hostErrno = scanned.OpenErrno;
    return DosErrorFromHost(scanned.OpenErrno, HostOperation::Open);
  }
  found = std::move(scanned.Name);
  return scanned.ReadErrno == 0 ? 0 : DosErrorFromHost(scanned.ReadErrno, HostOperation::Read);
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

// The host folder that stands for the start of the name. A missing drive is error 3,
// with the dosdevices entry that was looked for as the place of the trouble.
std::string StartFolder(std::string_view& name, ResolvedName& result) {
  if (HasDrive(name)) {
    const char drive[3] = {name[0], ':', '\0'};
    const char lowerDrive[3] = {ascii::Lower(name[0]), ':', '\0'};
    name.remove_prefix(2);
    auto devices = FindEntry(".", "dosdevices");
    const bool devicesFolder = devices && IsFolderEntry(".", *devices);
    auto root = devicesFolder ? FindEntry(*devices, drive) : std::nullopt;
    const std::string folder = Join(devices.value_or("dosdevices"), root.value_or(lowerDrive));
    if (!root || !IsFolderEntry(*devices, *root)) {
      result.Error = kPathNotFound;
      result.Trouble = root ? NameTrouble::DriveNotFolder : NameTrouble::NoDrive;
      result.TroubleAt = devicesFolder ? folder : "dosdevices";
    }
    return folder;
  }
  if (!name.empty() && IsSeparator(name[0])) return std::string("/");
  return std::string(".");
}

// On an error: the host path as far as it resolved, then the rest of the name.
void NoteUnresolvedRest(ResolvedName& result, std::string folder,
                        const std::vector<std::string_view>& rest) {
  for (std::string_view part : rest) folder = Join(folder, part);
  result.HostPath = std::move(folder);
}

// A lookup that failed (out of file handles, a folder that can't be listed) is its own
// error, never a missing entry.
ResolvedName FailedLookup(ResolvedName& result, int error, const std::string& folder,
                          const std::vector<std::string_view>& rest) {
  result.Error = error;
  NoteUnresolvedRest(result, folder, rest);
  return std::move(result);
}

}  // namespace

ResolvedName ResolveDosName(std::string_view dosName) {
  ResolvedName result;
  std::string_view rest = dosName;
  std::string folder = StartFolder(rest, result);
  std::vector<std::string_view> parts = Components(rest);
  if (result.Error != 0) {
    NoteUnresolvedRest(result, folder, parts);
    return result;
  }
  if (parts.empty()) {
    result.HostPath = folder;
    result.Exists = true;
    return result;
  }
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::optional<std::string> entry;
    if (int error = FindEntry(folder, parts[i], entry, &result.HostErrno)) {
      return FailedLookup(result, error == kFileNotFound ? kPathNotFound : error, folder,
                          {parts.begin() + static_cast<std::ptrdiff_t>(i), parts.end()});
    }
    if (!entry || !IsFolderEntry(folder, *entry)) {
      result.Error = kPathNotFound;
      result.Trouble = IsBadComponent(parts[i]) ? NameTrouble::BadName
                       : entry                  ? NameTrouble::NotAFolder
                                                : NameTrouble::MissingFolder;
      result.TroubleAt = Join(folder, entry.value_or(std::string(parts[i])));
      NoteUnresolvedRest(result, folder,
                         {parts.begin() + static_cast<std::ptrdiff_t>(i), parts.end()});
      return result;
    }
    folder = Join(folder, *entry);
  }
  std::string_view last = parts.back();
  if (IsBadComponent(last)) {
    result.Error = kFileNotFound;
    result.Trouble = NameTrouble::BadName;
    result.TroubleAt = Join(folder, last);
    result.HostPath = result.TroubleAt;
    return result;
  }
  std::optional<std::string> entry;
  if (int error = FindEntry(folder, last, entry, &result.HostErrno)) {
    return FailedLookup(result, error, folder, {last});
  }
  if (entry) {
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

void KeepFolderListings(bool keep) { internal::KeepListings(keep); }

FileFault internal::NameFault(HostOperation operation, std::string_view dosName,
                              const ResolvedName& name, int hostErrno) {
  FileFault fault;
  fault.Operation = operation;
  fault.DosName = dosName;
  fault.HostPath = name.HostPath;
  fault.HostErrno = hostErrno != 0 ? hostErrno : name.HostErrno;
  fault.Trouble = name.Trouble;
  fault.TroubleAt = name.TroubleAt;
  return fault;
}

bool FindFirst(std::string_view dosName, bool admitDirectories, std::string& foundName) {
  std::string_view rest = dosName;
  if (HasDrive(rest)) rest.remove_prefix(2);
  if (Components(rest).empty()) return false;  // a bare drive or root names no entry
  // The directory search looks at the folders as they are now.
  internal::ForgetFolderListings();
  ResolvedName name = ResolveDosName(dosName);
  if (name.Error != 0 || !name.Exists) return false;
  struct stat info;
  bool pending = internal::FindPending(name.HostPath) != nullptr;
  if (!pending && stat(name.HostPath.c_str(), &info) != 0) return false;
  if (!pending && S_ISDIR(info.st_mode) && !admitDirectories) return false;
  foundName = internal::BaseNameOf(name.HostPath);
  for (char& c : foundName) c = ascii::Upper(c);
  return true;
}

}  // namespace dos
