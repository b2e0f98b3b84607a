// Reading MSGINFO.BBS whole. Every failure is the run-time error stop.
#include <array>
#include <string>

#include "shared/configured_folders.h"
#include "shared/hudson.h"

namespace shared {
namespace {

// The directory as stored, followed by the file name with its own separator.
std::string BaseFileName(std::string_view messageBasePath, std::string_view fileName) {
  return FileInDirectory(messageBasePath, fileName);
}

}  // namespace

MessageInfo ReadMessageInfo(std::string_view messageBasePath, const dos::Site& where) {
  dos::File file = dos::OpenReadOnly(BaseFileName(messageBasePath, "\\MSGINFO.BBS"), where);
  std::array<uint8_t, kMessageInfoSize> bytes{};
  dos::ReadExact(file, bytes, where);
  dos::Close(file, where);
  return DecodeMessageInfo(bytes);
}

}  // namespace shared
