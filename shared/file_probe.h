// The open probe: does a file exist as the next open will find it?
#pragma once

#include <string_view>

namespace shared {

// Can the file be opened for reading and writing? A read-only file or a folder counts
// as absent; no error is left pending.
bool FileExists(std::string_view dosName);

}  // namespace shared
