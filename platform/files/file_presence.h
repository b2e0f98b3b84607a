// Telling a file that is not there from one that can't be reached.
#pragma once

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

}  // namespace dos
