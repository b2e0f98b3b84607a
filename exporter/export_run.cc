#include "exporter/export_run.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "exporter/export/csv_export.h"
#include "exporter/export/export_output.h"
#include "exporter/export/json_export.h"
#include "exporter/packet/packet_run.h"
#include "exporter/page/html_pages.h"

namespace exporter {

namespace {

// "korvastat: ...", as the packet's line is.
std::string Done(std::string_view what) { return "korvastat: " + std::string(what); }

std::string Counted(size_t count, std::string_view unit) {
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

}  // namespace

std::string WriteExport(const ExportState& state) {
  switch (state.Options.Format) {
    case ExportFormat::Json:
      WriteStandardOutput(JsonDocument(state.Board));
      return {};
    case ExportFormat::Csv:
      WriteStandardOutput(CsvDocument(state.Board));
      return {};
    case ExportFormat::Html: {
      WriteHtmlPages(state.Options.HtmlFile, state.Board);
      uint64_t messages = 0;
      for (const AreaTallies& area : state.Board.Areas) messages += area.MessageTotal;
      return Done(state.Options.HtmlFile + " and " +
                  Counted(state.Board.Areas.size(), "area page") + " written, " +
                  Counted(messages, "message") + " in the period");
    }
    case ExportFormat::Packet:
      WritePacket(state);  // its own line names the packet
      return {};
  }
  return {};
}

void WriteClosingLine(const std::string& line) {
  if (!line.empty()) WriteStandardOutput(line + "\n");
}

}  // namespace exporter
