// One listing per folder per run for the case-insensitive lookups, kept current with what
// the layer itself does to the folder.
#include "platform/host/folder_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/host/ascii_case.h"
#include "platform/host/host_paths.h"

namespace dos::internal {
namespace {

struct Entry {
  unsigned char Type = DT_UNKNOWN;
  std::optional<bool> IsFolder;            // known once looked at
  std::optional<FileOwnership> Ownership;  // known once opened
};

struct Listing {
  dev_t Device = 0;
  ino_t Inode = 0;
  std::map<std::string, Entry> Entries;                        // by exact name
  std::unordered_map<std::string, std::string> FirstByFolded;  // lower case -> name
};

bool keepListings = false;

std::unordered_map<std::string, std::unique_ptr<Listing>>& Listings() {
  static std::unordered_map<std::string, std::unique_ptr<Listing>> listings;
  return listings;
}

std::string Folded(std::string_view name) { return ascii::LowerCopy(name); }

// Of two names that match a lookup alike (neither spelled exactly as asked), the one it
// takes: the first in byte order.
bool TakenBefore(std::string_view candidate, std::string_view chosen) { return candidate < chosen; }

void Index(Listing& listing, const std::string& name) {
  if (IsTempName(name)) return;
  auto [first, added] = listing.FirstByFolded.try_emplace(Folded(name), name);
  if (!added && TakenBefore(name, first->second)) first->second = name;
}

// Reads the folder whole; nullptr when it can't be listed (the caller's own look then
// tells why).
std::unique_ptr<Listing> ReadListing(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto listing = std::make_unique<Listing>();
  struct stat info;
  DIR* dir = fstat(fd, &info) == 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    close(fd);
    return nullptr;
  }
  listing->Device = info.st_dev;
  listing->Inode = info.st_ino;
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing->Entries[name].Type = entry->d_type;
    Index(*listing, name);
  }
  const bool whole = errno == 0;
  closedir(dir);
  return whole ? std::move(listing) : nullptr;
}

// "data/." and "data" are one folder and share one listing.
std::string ListingKey(std::string folder) {
  while (folder.size() > 2 && folder.ends_with("/.")) folder.resize(folder.size() - 2);
  return folder;
}

Listing* ListingOf(const std::string& path) {
  if (!keepListings) return nullptr;
  const std::string folder = ListingKey(path);
  auto& listings = Listings();
  auto found = listings.find(folder);
  if (found != listings.end()) return found->second.get();
  std::unique_ptr<Listing> listing = ReadListing(folder);
  if (!listing) return nullptr;
  return listings.emplace(folder, std::move(listing)).first->second.get();
}

// Every listing of the folder of `hostPath` under any spelling ("data", "./data/.").
template <typename Change>
void ChangeListings(const std::string& hostPath, Change change) {
  auto& listings = Listings();
  auto own = listings.find(ListingKey(FolderOf(hostPath)));
  if (own == listings.end()) return;
  const dev_t device = own->second->Device;
  const ino_t inode = own->second->Inode;
  const std::string name = BaseNameOf(hostPath);
  for (auto& [folder, listing] : listings)
    if (listing->Device == device && listing->Inode == inode) change(*listing, name);
}

}  // namespace

ListedEntry LookUpListed(const std::string& folder, std::string_view name) {
  Listing* listing = ListingOf(folder);
  if (listing == nullptr) return {};
  if (!IsTempName(name) && listing->Entries.count(std::string(name)) != 0)
    return {ListedEntry::Answer::Found, std::string(name)};
  auto first = listing->FirstByFolded.find(Folded(name));
  if (first == listing->FirstByFolded.end()) return {ListedEntry::Answer::Absent, {}};
  return {ListedEntry::Answer::Found, first->second};
}

ScannedEntry ScanFolder(const std::string& folder, std::string_view name) {
  ScannedEntry scanned;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    scanned.OpenErrno = errno;
    return scanned;
  }
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (IsTempName(candidate) || !ascii::EqualNoCase(candidate, name)) continue;
    if (!scanned.Name || TakenBefore(candidate, *scanned.Name))
      scanned.Name = std::string(candidate);
  }
  scanned.ReadErrno = errno;
  closedir(dir);
  return scanned;
}

std::optional<bool> ListedEntryIsFolder(const std::string& folder, const std::string& name) {
  if (name == "." || name == "..") return std::nullopt;  // never listed
  Listing* listing = ListingOf(folder);
  if (listing == nullptr) return std::nullopt;
  auto found = listing->Entries.find(name);
  if (found == listing->Entries.end()) return false;
  Entry& entry = found->second;
  if (!entry.IsFolder) {
    if (entry.Type == DT_DIR || entry.Type == DT_REG) {
      entry.IsFolder = entry.Type == DT_DIR;
    } else {  // a link, or a file system that does not say
      struct stat info;
      const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
      entry.IsFolder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
  }
  return entry.IsFolder;
}

void NoteEntryAdded(const std::string& hostPath) {
  ChangeListings(hostPath, [](Listing& listing, const std::string& name) {
    Entry& entry = listing.Entries[name];
    entry = Entry{};
    entry.Type = DT_REG;
    Index(listing, name);
  });
}

void NoteEntryRemoved(const std::string& hostPath) {
  ChangeListings(hostPath, [](Listing& listing, const std::string& name) {
    if (listing.Entries.erase(name) == 0) return;
    const std::string folded = Folded(name);
    listing.FirstByFolded.erase(folded);
    for (const auto& [other, entry] : listing.Entries)
      if (Folded(other) == folded) Index(listing, other);
  });
}

void NoteEntryOwnership(const std::string& hostPath, const FileOwnership& ownership) {
  ChangeListings(hostPath, [&ownership](Listing& listing, const std::string& name) {
    auto found = listing.Entries.find(name);
    if (found != listing.Entries.end()) found->second.Ownership = ownership;
  });
}

std::optional<FileOwnership> KnownEntryOwnership(const std::string& hostPath) {
  auto& listings = Listings();
  auto own = listings.find(ListingKey(FolderOf(hostPath)));
  if (own == listings.end()) return std::nullopt;
  auto found = own->second->Entries.find(BaseNameOf(hostPath));
  if (found == own->second->Entries.end()) return std::nullopt;
  return found->second.Ownership;
}

std::optional<std::vector<std::string>> ListedNames(const std::string& folder) {
  Listing* listing = ListingOf(folder);
  if (listing == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& [name, entry] : listing->Entries) names.push_back(name);
  return names;
}

void ForgetFolderListings() { Listings().clear(); }

void KeepListings(bool keep) {
  keepListings = keep;
  Listings().clear();
}

}  // namespace dos::internal
