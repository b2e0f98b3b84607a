// The last step of a run: the tallies read, written in the form the command line named.
#pragma once

#include "exporter/export_state.h"

namespace exporter {

// JSON or CSV on standard output, or the web page into its file.
void WriteExport(const ExportState& state);

}  // namespace exporter
