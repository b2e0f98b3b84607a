// The words of the error stop's line on standard error: which file, where on the host,
// why, and what mends it.
#pragma once

#include <string>
#include <string_view>

#include "platform/stop/dos_errors.h"

namespace dos {

// The cause of a failed file operation in words, with the remedy after " -- " where
// there is one: "access denied: the file is read-only (no write permission bits) --
// chmod u+w it". Looks at the file system as it is now to tell causes that share a
// number apart (a folder, a read-only file, a read-only file system).
std::string FileErrorCause(int number, const FileFault& fault);

// The whole report of a failed file operation: "can't open C:\RA\MSGBASE\MSGHDR.BBS
// (/srv/bbs/stats/dosdevices/c:/RA/MSGBASE/MSGHDR.BBS): path not found: ...".
std::string FileErrorReport(int number, const FileFault& fault);

// The stop of a failed file operation: RunTimeError with a report that names the DOS
// name, the host path and the cause, with the remedy where there is one.
[[noreturn]] void FileError(int number, const FileFault& fault,
                            const Site& where = Site::current());

// The stop of a failed host call on a file that the layer handles by its host path (a
// replacement being committed, korvan.int, korvan.lck, a folder flushed for a file):
// FileError with the file named as `dosName` and `hostPath`.
[[noreturn]] void HostFileError(HostOperation operation, std::string_view dosName,
                                std::string_view hostPath, int hostErrno, const Site& where);

// A host path as a report shows it: a path relative to the current directory ("./a/b")
// made absolute, or said to be relative when the current directory can't be had.
std::string ShownHostPath(std::string_view hostPath);

// The absolute current directory, or "the current directory" when it can't be had.
std::string CurrentFolderText();

}  // namespace dos
