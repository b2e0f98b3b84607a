// Who a file the layer makes belongs to. A replacement keeps the owner, group and
// permission bits of the file it replaces; a file that root makes anew belongs to the
// owner and group of its folder. So a run as root in the statistics user's folder leaves
// nothing that user can't open or replace on the next night.
#pragma once

#include <sys/types.h>

#include <string>

namespace dos::internal {

// What a replaced file was: its permission bits, owner and group.
struct FileOwnership {
  mode_t Mode = 0;
  uid_t Owner = 0;
  gid_t Group = 0;
};

// Gives the new file `fd` the replaced file's owner, group and permission bits, as far
// as this user may give them away (root any owner; others a group they belong to).
// `createdMode` is what the create gave it already.
void KeepOwnership(int fd, const FileOwnership& replaced, mode_t createdMode);

// A file created where none was: when the process runs as root and `folder` belongs to
// another user or group, the file gets the folder's owner and group.
void TakeFolderOwner(int fd, const std::string& folder);

}  // namespace dos::internal
