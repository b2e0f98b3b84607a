// The last step of a run: the tallies read, written in the form the command line named.
#pragma once

#include "exporter/export/export_state.h"

namespace exporter {

// JSON or CSV on standard output, the web page into its file, or the packet into its folder.
void WriteExport(const ExportState& state);

}  // namespace exporter
