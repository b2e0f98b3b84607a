// Joining directory settings with file names, and tidying the configured folders.
#include "shared/configured_folders.h"

#include "platform/run/orphaned_temps.h"

namespace shared {

std::string FileInDirectory(std::string_view directory, std::string_view fileName) {
  if (directory.empty()) {
    size_t start = fileName.find_first_not_of("\\/");
    return std::string(start == std::string_view::npos ? std::string_view()
                                                       : fileName.substr(start));
  }
  std::string name(directory);
  name += fileName;
  return name;
}

void RemoveOrphansInConfiguredFolders(const ConfigRecord& record) {
  for (const Text25* folder : {&record.MessageBasePath, &record.DataPath, &record.AreaListPath,
                               &record.AreaReportPath, &record.SummaryPath}) {
    const std::string setting = folder->Text();
    dos::RemoveOrphanedTemporaries(setting.empty() ? "." : setting);
  }
}

}  // namespace shared
