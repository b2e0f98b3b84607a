#include "reporter/read_area_list.h"

#include <string>
#include <vector>

#include "platform/files/text_file.h"
#include "shared/area_list.h"

namespace reporter {

void ReadAreaList(RunState& state) {
  dos::TextReader reader = shared::OpenAreaList(state.Config.AreaListPath.View());
  const std::vector<shared::AreaListItem> items = shared::ReadAreaList(reader);
  for (size_t k = 0; k < items.size(); ++k) {
    AreaEntry& area = state.Areas[k];
    area.Name = items[k].Name;
    area.BoardNumber = items[k].BoardNumber;
    area.MessageCount = 0;
    area.PosterCount = 0;
    area.PeriodStart = state.ReportPeriodStart;
  }
}

}  // namespace reporter
