#include "exporter/packet/packet_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <span>

#include "exporter/packet/packet_stop.h"
#include "platform/files/dos_files.h"
#include "platform/names/dos_names.h"

namespace exporter {
namespace {

constexpr int kNameTries = 256;

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + std::string(name);
}

}  // namespace

void CheckPacketFolder(std::string_view folder) {
  const std::string named = "the packet folder " + std::string(folder);
  const dos::ResolvedName name = dos::ResolveDosName(folder.empty() ? "." : folder);
  struct stat info;
  if (name.Error != 0 || !name.Exists || stat(name.HostPath.c_str(), &info) != 0)
    StopPacketInput(named + " does not exist");
  if (!S_ISDIR(info.st_mode)) StopPacketInput(named + " is no folder");
  if (access(name.HostPath.c_str(), W_OK | X_OK) != 0) StopPacketInput(named + " is not writable");
}

std::string PacketName(uint32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x.pkt", number);
  return text;
}

std::string PutPacket(std::string_view folder, std::string_view packet, uint32_t firstName) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(packet.data()),
                                       packet.size());
  for (int k = 0; k < kNameTries; ++k) {
    const std::string name = PacketName(firstName + static_cast<uint32_t>(k));
    const std::string dosName = InFolder(folder, name);
    std::string found;
    if (dos::FindFirst(dosName, true, found)) continue;
    dos::File file = dos::Create(dosName);
    dos::Write(file, bytes);
    if (dos::CloseAsNew(file)) return name;
  }
  StopPacketInput("no free packet name in " + std::string(folder));
}

}  // namespace exporter
