// Removing the temporary files of runs that are gone.
#include "platform/orphaned_temps.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/internal.h"

namespace dos {

namespace {

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Is a process of that id running (or a zombie not yet reaped)? One we may not signal
// runs all the same.
bool ProcessIsRunning(int pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::optional<int> TempOwner(std::string_view fileName) {
  if (!internal::IsTempName(fileName)) return std::nullopt;
  std::string_view rest = fileName.substr(internal::kTempPrefix.size());
  size_t counterDot = rest.rfind('.');
  if (counterDot == std::string_view::npos || !AllDigits(rest.substr(counterDot + 1)))
    return std::nullopt;
  rest = rest.substr(0, counterDot);
  size_t pidDot = rest.rfind('.');
  if (pidDot == std::string_view::npos) return std::nullopt;
  std::string_view pid = rest.substr(pidDot + 1);
  if (!AllDigits(pid)) return std::nullopt;
  int value = std::stoi(std::string(pid));
  if (value <= 0) return std::nullopt;
  return value;
}

namespace {

// The names in the folder: from its listing when one is kept, else read now.
std::vector<std::string> NamesIn(const std::string& folder) {
  if (auto listed = internal::ListedNames(folder)) return std::move(*listed);
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

}  // namespace

void RemoveOrphanedTemporaries(std::string_view dosFolder) {
  ResolvedName folder = ResolveDosName(dosFolder);
  if (folder.Error != 0 || !folder.Exists) return;
  const int self = internal::ProcessId();
  for (const std::string& name : NamesIn(folder.HostPath)) {
    std::optional<int> owner = TempOwner(name);
    if (!owner) continue;
    const std::string path = folder.HostPath + "/" + name;
    // Process ids come round again after a reboot: a file that carries this process's
    // id but that it did not make is an orphan too.
    if (*owner == self ? internal::IsOwnTemp(name) : ProcessIsRunning(*owner)) continue;
    if (unlink(path.c_str()) == 0) internal::NoteEntryRemoved(path);
  }
}

}  // namespace dos
