#include "platform/host/file_owner.h"

#include <sys/stat.h>
#include <unistd.h>

namespace dos::internal {

void KeepOwnership(int fd, const FileOwnership& replaced, mode_t createdMode) {
  const mode_t bits = replaced.Mode & 07777;
  bool handedOver = false;
  // A refused change (a user who may not give the file away) keeps this user's own:
  // the file is written as it always was.
  if (replaced.Owner != geteuid() || replaced.Group != getegid())
    handedOver = fchown(fd, replaced.Owner, replaced.Group) == 0;
  // A change of owner clears the set-user and set-group bits: the bits go on after it.
  if (bits != createdMode || handedOver) {
    const int ignored = fchmod(fd, bits);
    (void)ignored;
  }
}

void TakeFolderOwner(int fd, const std::string& folder) {
  if (geteuid() != 0) return;
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || (info.st_uid == 0 && info.st_gid == 0)) return;
  const int ignored = fchown(fd, info.st_uid, info.st_gid);
  (void)ignored;
}

}  // namespace dos::internal
