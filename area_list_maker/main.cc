// TALVERIN: writes the area list AREAS.RPT from the board definitions in MESSAGES.RA.
#include "area_list_maker/build_area_list.h"
#include "area_list_maker/identity.h"
#include "console/console.h"
#include "history/settle.h"
#include "platform/stop/dos_errors.h"
#include "program_frame/config_stop.h"
#include "program_frame/standard_arguments.h"

int main(int argc, char** argv) {
  dos::SetProgramName("talverin");
  // Comes before the screen is started and any list is built, so a call for help or the version
  // leaves AREAS.RPT alone.
  frame::HandleStandardArguments(argc, argv, area_list_maker::kTalverinProgram);
  area_list_maker::AreaListRun run;
  history::JoinCommits(nullptr);
  con::Start();
  frame::StartWorkOnConfiguration("TALVERIN");
  area_list_maker::BuildAreaList(run);
  // Needs the finished run: BuildAreaList fills in the list name and the area count that this line
  // reports.
  area_list_maker::WriteClosingLine(run);
  con::Finish();
  return 0;
}
