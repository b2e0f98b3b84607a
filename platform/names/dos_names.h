// DOS names to host paths: "\\" and "/" separate, every component is matched without
// regard to ASCII case, "X:" is looked up in ./dosdevices.
#pragma once

#include <string>
#include <string_view>

#include "platform/stop/dos_errors.h"

namespace dos {

struct ResolvedName {
  int Error = 0;         // 0, or 2 / 3 when the name can't be resolved
  std::string HostPath;  // the existing entry, or the path a create would make; on an
                         // error, the path as far as it resolved and the rest as named
  bool Exists = false;   // an entry (file, folder or pending replacement) is there
  NameTrouble Trouble = NameTrouble::None;
  std::string TroubleAt;  // on an error: the host path of the entry that fails ("./a/b")
  int HostErrno = 0;      // on an error of the host's (out of file handles): its errno
};

// Turns a DOS name into a host path: "\" and "/" separate, runs of separators count as
// one, every component is matched without regard to ASCII case (an exact match wins,
// else the first case-insensitive match in byte order), "X:" is looked up in
// ./dosdevices. A missing last component is not an error (Exists is false); a missing
// folder on the way is error 3.
ResolvedName ResolveDosName(std::string_view dosName);

// The DOS directory search: the first entry matching `dosName` (no wildcards), with
// folders admitted or ordinary files only. Reports the entry's name in upper case.
// A bare drive ("C:", "C:\") names no entry.
bool FindFirst(std::string_view dosName, bool admitDirectories, std::string& foundName);

// Keeps one listing per folder for the lookups from now on (each folder listed afresh at
// its first lookup after the call), kept current with every entry the layer itself
// creates, renames or removes there; false drops them and looks afresh on every lookup.
// A program turns it on under the run lock, while no other program of the suite changes
// its folders.
void KeepFolderListings(bool keep);

namespace internal {

// The report of a failed open or create: the name as the program formed it and as far
// as it resolved.
FileFault NameFault(HostOperation operation, std::string_view dosName, const ResolvedName& name,
                    int hostErrno = 0);

}  // namespace internal

}  // namespace dos
