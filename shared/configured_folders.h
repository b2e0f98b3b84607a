// The folders that korvanex.cfg names, and the names of the files in them.
#pragma once

#include <string>
#include <string_view>

#include "shared/config_record.h"

namespace shared {

// A directory setting joined with a fixed file name that carries its own leading
// separator ("\MSGHDR.BBS", "/AREAS.RPT"): the two as they stand, nothing inserted or
// removed, so a setting that ends in "\" gives a doubled separator, which names the same
// file. An empty setting names the working folder, never the root of the host: the
// file name alone, without its separator.
std::string FileInDirectory(std::string_view directory, std::string_view fileName);

// Removes the temporary files of ended runs from each folder the record names (an empty
// setting: the working folder). Called by every program once korvanex.cfg is read.
void RemoveOrphansInConfiguredFolders(const ConfigRecord& record);

}  // namespace shared
