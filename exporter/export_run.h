// The last step of a run: the tallies read, written in the form the command line named.
#pragma once

#include <string>

#include "exporter/export/export_state.h"

namespace exporter {

// Whether the format needs every area's tallies at hand before it writes (the pages, the
// packet, the closed periods' CSV); JSON and CSV read them area by area as they write.
bool HoldsTallies(ExportFormat format);

// JSON or CSV on standard output, the web page into its file, or the packet into its
// folder. Returns the closing line of the pages written ("korvastat: index.html and 12
// area pages written, 360 messages in the period"), for standard output; nothing for JSON
// and CSV, whose output is the data, and for the packet, which writes its own line.
std::string WriteExport(const ExportState& state);
// Writes a closing line that WriteExport returned, if any.
void WriteClosingLine(const std::string& line);

}  // namespace exporter
