// Removing the temporary files of runs that are gone.
#include "platform/run/orphaned_temps.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/commit/pending_replacements.h"
#include "platform/commit/temp_table.h"
#include "platform/host/folder_listings.h"
#include "platform/host/host_paths.h"
#include "platform/names/dos_names.h"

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

// The host's boot time, seconds since the epoch, from /proc/stat; 0 where it can't be read.
int64_t BootTime() {
  static const int64_t bootTime = [] {
    std::ifstream in("/proc/stat");
    std::string key;
    int64_t value = 0;
    while (in >> key) {
      if (key == "btime" && in >> value) return value;
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return int64_t{0};
  }();
  return bootTime;
}

// When the process of that id started, in seconds since the epoch (never later than it
// did: the boot time is whole seconds), or nullopt where the host does not tell.
std::optional<double> ProcessStart(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line) || BootTime() == 0) return std::nullopt;
  // The name in parentheses may hold blanks; the start time is the 20th field after it.
  const size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(nameEnd + 1));
  std::string field;
  for (int k = 0; k < 20; ++k)
    if (!(fields >> field)) return std::nullopt;
  char* end = nullptr;
  const unsigned long long ticks = std::strtoull(field.c_str(), &end, 10);
  const long perSecond = sysconf(_SC_CLK_TCK);
  if (end == field.c_str() || *end != '\0' || perSecond <= 0) return std::nullopt;
  return static_cast<double>(BootTime()) +
         static_cast<double>(ticks) / static_cast<double>(perSecond);
}

// Did a running process of that id make the file? Process ids come round again (after a
// reboot, or once the host has given out all of them): a process that started after the
// file was last written is not the one that wrote it.
bool MadeByRunningProcess(int pid, const std::string& path) {
  if (!ProcessIsRunning(pid)) return false;
  struct stat info;
  const std::optional<double> started = ProcessStart(pid);
  if (!started || stat(path.c_str(), &info) != 0) return true;
  const double written =
      static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) * 1e-9;
  return *started <= written;
}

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

std::optional<std::string> TempTarget(std::string_view fileName) {
  if (!TempOwner(fileName)) return std::nullopt;
  std::string_view rest = fileName.substr(internal::kTempPrefix.size());
  rest = rest.substr(0, rest.rfind('.'));               // the counter
  return std::string(rest.substr(0, rest.rfind('.')));  // the process id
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

// Removes the folder's temporary files that `kept` does not keep.
void RemoveTemporariesIn(std::string_view dosFolder,
                         bool (*kept)(int owner, int self, const std::string& name,
                                      const std::string& path)) {
  ResolvedName folder = ResolveDosName(dosFolder);
  if (folder.Error != 0 || !folder.Exists) return;
  const int self = internal::ProcessId();
  for (const std::string& name : NamesIn(folder.HostPath)) {
    std::optional<int> owner = TempOwner(name);
    if (!owner) continue;
    const std::string path = folder.HostPath + "/" + name;
    if (kept(*owner, self, name, path)) continue;
    if (unlink(path.c_str()) == 0) internal::NoteEntryRemoved(path);
  }
}

}  // namespace

void RemoveOrphanedTemporaries(std::string_view dosFolder) {
  RemoveTemporariesIn(
      dosFolder, [](int owner, int self, const std::string& name, const std::string& path) {
        // Process ids come round again after a reboot: a file that carries this process's
        // id but that it did not make is an orphan too.
        return owner == self ? internal::IsOwnTemp(name) : MadeByRunningProcess(owner, path);
      });
}

void RemoveEveryOtherTemporary(std::string_view dosFolder) {
  RemoveTemporariesIn(dosFolder,
                      [](int owner, int self, const std::string& name, const std::string&) {
                        return owner == self && internal::IsOwnTemp(name);
                      });
}

}  // namespace dos
