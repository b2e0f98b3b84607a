#include "shared/file_probe.h"

#include "platform/files/dos_files.h"

namespace shared {

// Asks the question the caller's next open will ask: can it be opened for reading and
// writing? The failed open is consumed here; a failed close is the error stop.
bool FileExists(std::string_view dosName) {
  dos::File file;
  if (dos::TryOpenReadWrite(dosName, file) != 0) return false;
  dos::Close(file);
  return true;
}

}  // namespace shared
