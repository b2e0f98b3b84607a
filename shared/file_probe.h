// Small shared routines: the open probe and the a-to-z upper-case copy.
#pragma once

#include <string>
#include <string_view>

namespace shared {

// Can the file be opened for reading and writing? A read-only file or a folder counts
// as absent; no error is left pending.
bool FileExists(std::string_view dosName);

// A copy with "a" to "z" made capital; every other byte unchanged.
std::string UpperCopy(std::string_view text);

}  // namespace shared
