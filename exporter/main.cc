// korvastat: exports the tallies of KORVANEX's current report period as JSON, CSV or a
// web page, or posts it into the echoes as a Fidonet packet, reading the working folder
// and changing none of KORVANEX's files in it.
#include "exporter/command_line.h"
#include "exporter/export/board_reader.h"
#include "exporter/export/export_output.h"
#include "exporter/export/identity.h"
#include "exporter/export/poster_names.h"
#include "exporter/export_run.h"
#include "exporter/quiet_state.h"
#include "platform/stop/dos_errors.h"
#include "program_frame/config_stop.h"
#include "program_frame/standard_arguments.h"
#include "shared/calendar.h"

int main(int argc, char** argv) {
  dos::SetProgramName("korvastat");
  exporter::ExportState state;
  exporter::SetUpOutput();
  frame::AnswerHelpOrVersion(argc, argv, exporter::kKorvastatProgram,
                             &exporter::WriteStandardOutput);
  state.Options = exporter::ExamineArguments(argc, argv);
  exporter::WaitForQuietState();
  state.Board = exporter::ReadBoard(frame::ReadConfigForReadingOrStop(), shared::TodayDayNumber(),
                                    exporter::HoldsTallies(state.Options.Format));
  state.Rules = exporter::ReadNamesFile();
  exporter::ReadHistory(state.Board, state.Rules);
  exporter::WriteClosingLine(exporter::WriteExport(state));
  return 0;
}
