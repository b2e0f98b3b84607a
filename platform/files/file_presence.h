// Telling a file that is not there from one that can't be reached.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"

namespace dos {

// Is there a file of that name to open for reading and writing (or the pending new
// content of one)? False only when there is none (its folder is there) or when it has the
// read-only attribute, so that a create over it then stops with 5. Any other failure to
// find or open it (a folder that can't be searched or listed, a folder in its place,
// EIO, EMFILE, ELOOP...) is the run-time error stop: such a file is never taken as missing.
bool FileIsPresent(std::string_view dosName, const Site& where = Site::current());

// The same, keeping the file open for reading and writing when it is present, so that
// the caller reads it without opening it again.
[[nodiscard]] bool OpenIfPresent(std::string_view dosName, File& file,
                                 const Site& where = Site::current());

// What keeps a program from making files in the folder that the directory setting
// `dosFolder` names (empty: the working folder), in the words of the stop it would meet:
// a folder on the way that is missing or no folder, a drive that is not there, a folder
// this user may not write, a read-only file system. Empty when nothing does. Sets
// `hostFolder` to the folder's path as the stop lines show it. Changes nothing.
std::string FolderWriteTrouble(std::string_view dosFolder, std::string& hostFolder);

}  // namespace dos
