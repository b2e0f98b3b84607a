#include "area_list_maker/build_area_list.h"

#include <array>
#include <string>
#include <string_view>

#include "area_list_maker/board_record.h"
#include "area_list_maker/identity.h"
#include "console/console.h"
#include "platform/files/dos_files.h"
#include "platform/files/text_file.h"
#include "program_frame/config_stop.h"
#include "program_frame/program_identity.h"
#include "shared/configured_folders.h"

namespace area_list_maker {
namespace {

constexpr std::string_view kBanner = "Tavo Oskel's little Area Maker utility for KORVANEX.";

// A clear screen in the attribute found at start, and the banner between empty lines.
void ShowBanner() {
  con::ClrScr();
  con::WriteLn();
  con::WriteLn(kBanner);
  con::WriteLn();
}

// One line per board in use, in board order. A MESSAGES.RA shorter than 200 records
// stops at its first incomplete record; the new list is still only a temporary file
// then, and the stop removes it.
void WriteBoardLines(dos::File& boards, dos::TextWriter& list, AreaListRun& run) {
  std::array<uint8_t, kBoardRecordSize> record{};
  for (int boardNumber = 1; boardNumber <= kBoardCount; ++boardNumber) {
    dos::ReadExact(boards, record);
    std::string name = DecodeBoardName(record);
    if (name.empty()) continue;
    list.WriteLine(AreaLineText(boardNumber, name));
    ++run.AreaLinesWritten;
  }
}

}  // namespace

void BuildAreaList(AreaListRun& run) {
  ShowBanner();
  run.Config = frame::LoadConfigOrStop();
  // The file names carry a forward slash of their own and are joined as they stand.
  std::string directory = run.Config.AreaListPath.Text();
  dos::File boards = dos::OpenReadOnly(shared::FileInDirectory(directory, "/MESSAGES.RA"));
  run.ListName = shared::FileInDirectory(directory, "/AREAS.RPT");
  dos::TextWriter list = dos::TextWriter::Create(run.ListName);
  list.WriteLine(AreaListTitleLine(run.Config.BoardName.Text()));
  list.WriteLine(";");
  WriteBoardLines(boards, list, run);
  dos::Close(boards);
  list.Close();
}

std::string ClosingLine(const AreaListRun& run) {
  return frame::VersionText(kTalverinProgram) + " done: " + run.ListName + " written, " +
         std::to_string(run.AreaLinesWritten) + (run.AreaLinesWritten == 1 ? " area." : " areas.");
}

void WriteClosingLine(const AreaListRun& run) { con::WriteLogLine(ClosingLine(run)); }

}  // namespace area_list_maker
