// The kinds of file call that the fault shim counts, and the faults it can inject, by
// the names that its environment variables and its counts file use. Shared by the shim
// and the sweep that drives it; nothing here allocates.
#pragma once

#include <cerrno>
#include <cstring>

namespace faults {

enum class Kind { Open, Read, Write, Seek, Flush, Rename, Unlink, Close };
constexpr int kKindCount = 8;

inline const char* KindName(Kind kind) {
  constexpr const char* kNames[kKindCount] = {"open",  "read",   "write",  "seek",
                                              "flush", "rename", "unlink", "close"};
  return kNames[static_cast<int>(kind)];
}

// -1 for a name that is no kind.
inline int KindFromName(const char* name) {
  for (int kind = 0; kind < kKindCount; ++kind)
    if (std::strcmp(name, KindName(static_cast<Kind>(kind))) == 0) return kind;
  return -1;
}

// The faults by name: an errno the call fails with, or "KILL" (0: SIGKILL at the call).
struct FaultName {
  const char* Name;
  int Errno;
};
constexpr FaultName kFaultNames[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EACCES", EACCES},
                                     {"EMFILE", EMFILE}, {"EROFS", EROFS}, {"KILL", 0}};

// -1 for a name that is no fault.
inline int ErrnoFromName(const char* name) {
  for (const FaultName& fault : kFaultNames)
    if (std::strcmp(name, fault.Name) == 0) return fault.Errno;
  return -1;
}

}  // namespace faults
