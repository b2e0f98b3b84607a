#include "exporter/export_run.h"

#include "exporter/export/csv_export.h"
#include "exporter/export/export_output.h"
#include "exporter/export/json_export.h"
#include "exporter/packet/packet_run.h"
#include "exporter/page/html_pages.h"

namespace exporter {

void WriteExport(const ExportState& state) {
  switch (state.Options.Format) {
    case ExportFormat::Json:
      WriteStandardOutput(JsonDocument(state.Board));
      return;
    case ExportFormat::Csv:
      WriteStandardOutput(CsvDocument(state.Board));
      return;
    case ExportFormat::Html:
      WriteHtmlPages(state.Options.HtmlFile, state.Board);
      return;
    case ExportFormat::Packet:
      WritePacket(state);
      return;
  }
}

}  // namespace exporter
