// One listing per folder per run for the case-insensitive lookups. A folder is listed
// the first time a name is looked up in it; from then on the listing answers, and the
// layer keeps it current with every entry it creates, renames into place or removes.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/file_owner.h"

namespace dos::internal {

// Keeps the listings from now on (each folder listed afresh at its first lookup), or
// drops them and answers nothing (KeepFolderListings, dos_names.h).
void KeepListings(bool keep);

// What a folder's listing tells of a name.
struct ListedEntry {
  enum class Answer {
    Unknown,  // no listings are kept, or the folder can't be listed: look for yourself
    Absent,   // no entry of that name, in any case
    Found,    // the entry `Name`
  };
  Answer What = Answer::Unknown;
  std::string Name;
};
// The entry of `folder` named `name` from the folder's listing: exact first, else the
// first case-insensitive match in byte order, temporary files passed over. This is the
// rule of every lookup of a name; ScanFolder keeps to it without a listing.
ListedEntry LookUpListed(const std::string& folder, std::string_view name);

// What a scan of a folder found: the entry, or the host's errno of the open or of the
// reading that failed.
struct ScannedEntry {
  std::optional<std::string> Name;
  int OpenErrno = 0;
  int ReadErrno = 0;
};
// The entry of `folder` named `name` without a listing, the folder read through once:
// the first case-insensitive match in byte order, temporary files passed over. An exact
// match is the caller's to look for first, by the name itself.
ScannedEntry ScanFolder(const std::string& folder, std::string_view name);
// Is the listed entry `name` of `folder` a folder (a link to one included)? nullopt when
// the listing can't tell.
std::optional<bool> ListedEntryIsFolder(const std::string& folder, const std::string& name);
// Every name in the folder's listing, temporary files included; nullopt when no listings
// are kept or the folder can't be listed.
std::optional<std::vector<std::string>> ListedNames(const std::string& folder);

// What the layer did to an entry of a listed folder.
void NoteEntryAdded(const std::string& hostPath);
void NoteEntryRemoved(const std::string& hostPath);
// The permission bits, owner and group of an entry, as an open of it this run found them.
void NoteEntryOwnership(const std::string& hostPath, const FileOwnership& ownership);
std::optional<FileOwnership> KnownEntryOwnership(const std::string& hostPath);
// Lists every folder afresh from the next lookup on (the directory search does).
void ForgetFolderListings();

}  // namespace dos::internal
