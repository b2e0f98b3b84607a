#include "exporter/export_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exporter/export/csv_export.h"
#include "exporter/export/export_output.h"
#include "exporter/export/json_export.h"
#include "exporter/export/streamed_board.h"
#include "exporter/packet/packet_run.h"
#include "exporter/page/html_pages.h"

namespace exporter {

namespace {

// "korvastat: ...", as the packet's line is.
std::string Done(std::string_view what) { return "korvastat: " + std::string(what); }

std::string Counted(size_t count, std::string_view unit) {
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

// The board as the page shows it: without the areas korvastat.names keeps private; nothing
// when there are none (the page then takes the board as it is).
std::optional<BoardTallies> WithoutPrivateAreas(const BoardTallies& board) {
  const bool anyClosed = std::any_of(
      board.ClosedBoards.begin(), board.ClosedBoards.end(), [](const ClosedBoard& closed) {
        return std::any_of(closed.Areas.begin(), closed.Areas.end(),
                           [](const ClosedAreaTallies& area) { return area.Private; });
      });
  if (!anyClosed && std::none_of(board.Areas.begin(), board.Areas.end(),
                                 [](const AreaTallies& area) { return area.Private; }))
    return std::nullopt;
  BoardTallies published = board;
  std::erase_if(published.Areas, [](const AreaTallies& area) { return area.Private; });
  // A closed period all of whose areas are private stays, empty: the periods' pages are
  // numbered by their place in the history, and the empty one's pages go.
  for (ClosedBoard& closed : published.ClosedBoards)
    std::erase_if(closed.Areas, [](const ClosedAreaTallies& area) { return area.Private; });
  return published;
}

}  // namespace

bool HoldsTallies(ExportFormat format) {
  return format != ExportFormat::Json && format != ExportFormat::Csv;
}

std::string WriteExport(const ExportState& state) {
  switch (state.Options.Format) {
    case ExportFormat::Json: {
      if (state.Board.TalliesHeld) {
        JsonStream stream(state.Board, WriteStandardOutput);
        for (const AreaTallies& area : state.Board.Areas) stream.Area(area);
        stream.Finish();
        return {};
      }
      BoardTallies counted = state.Board;
      CountBoard(counted, state.Rules);
      JsonStream stream(counted, WriteStandardOutput);
      ForEachShownArea(counted, state.Rules, [&](const AreaTallies& area) { stream.Area(area); });
      stream.Finish();
      return {};
    }
    case ExportFormat::Csv: {
      CsvStream stream(state.Board, WriteStandardOutput);
      if (state.Board.TalliesHeld) {
        for (const AreaTallies& area : state.Board.Areas) stream.Area(area);
      } else {
        ForEachShownArea(state.Board, state.Rules,
                         [&](const AreaTallies& area) { stream.Area(area); });
      }
      stream.Finish();
      return {};
    }
    case ExportFormat::CsvPeriods:
      WriteCsvPeriods(state.Board, WriteStandardOutput);
      return {};
    case ExportFormat::Html: {
      std::optional<BoardTallies> published = WithoutPrivateAreas(state.Board);
      const BoardTallies& board = published ? *published : state.Board;
      WriteHtmlPages(state.Options.HtmlFile, board);
      uint64_t messages = 0;
      for (const AreaTallies& area : board.Areas) messages += area.MessageTotal;
      return Done(state.Options.HtmlFile + " and " + Counted(board.Areas.size(), "area page") +
                  " written, " + Counted(messages, "message") + " in the period");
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
