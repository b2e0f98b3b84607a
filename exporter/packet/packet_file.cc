/*
 * Checks the inbound folder, puts a finished packet into it and looks for a temporary file left
 * there. PutPacket walks through numbered names, and for each free one creates, writes and flushes
 * a file, calls the hook and only then lets the file take its name. PacketName gives the spelling
 * that both writing and searching use.
 */
#include "exporter/packet/packet_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <span>

#include "exporter/packet/packet_stop.h"
#include "platform/files/dos_files.h"
#include "platform/names/dos_names.h"
#include "platform/run/orphaned_temps.h"

namespace exporter {
namespace {

constexpr int kNameTries = 256;

// Adds a slash only if the folder ends in neither separator; an empty folder leaves the bare name,
// which means the current folder.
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
  // The order matters: the host path is used only once the name has resolved, and info is read
  // below only after stat has filled it.
  if (name.Error != 0 || !name.Exists || stat(name.HostPath.c_str(), &info) != 0)
    StopPacketInput(named + " does not exist");
  if (!S_ISDIR(info.st_mode)) StopPacketInput(named + " is no folder");
  // Making an entry in a folder takes both write and search permission.
  if (access(name.HostPath.c_str(), W_OK | X_OK) != 0) StopPacketInput(named + " is not writable");
}

std::string PacketName(uint32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x.pkt", number);
  return text;
}

std::string PutPacket(std::string_view folder, std::string_view packet, uint32_t firstName,
                      const std::function<void(uint32_t)>& beforeRename) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(packet.data()),
                                       packet.size());
  for (int k = 0; k < kNameTries; ++k) {
    // Unsigned, so the number after 0xffffffff is 0.
    const uint32_t number = firstName + static_cast<uint32_t>(k);
    const std::string name = PacketName(number);
    const std::string dosName = InFolder(folder, name);
    std::string found;
    if (dos::FindFirst(dosName, true, found)) continue;
    dos::File file = dos::Create(dosName);
    dos::Write(file, bytes);
    dos::Flush(file);
    // Must stay between the flush and the closing rename. If the rename fails, the loop goes on to
    // the next number, so one call of PutPacket can run the hook several times, each time with a
    // higher number (or one that has come round).
    if (beforeRename) beforeRename(number);
    // False means the name was not taken; the next try writes the whole packet again to a new
    // file.
    if (dos::CloseAsNew(file)) return name;
  }
  StopPacketInput("no free packet name in " + std::string(folder));
}

bool PacketTemporaryIsThere(std::string_view folder, uint32_t number) {
  const dos::ResolvedName name = dos::ResolveDosName(folder.empty() ? "." : folder);
  if (name.Error != 0 || !name.Exists) return false;
  const std::string packet = PacketName(number);
  DIR* dir = opendir(name.HostPath.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(dir))
    if (dos::TempTarget(entry->d_name) == packet) found = true;
  closedir(dir);
  return found;
}

}  // namespace exporter
