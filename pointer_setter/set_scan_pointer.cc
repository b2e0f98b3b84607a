#include "pointer_setter/set_scan_pointer.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/files/dos_files.h"
#include "program_frame/config_stop.h"
#include "shared/scan_pointer_file.h"

namespace pointer_setter {
namespace {

constexpr std::string_view kBanner = "Tavo Oskel's little Pinmark utility for KORVANEX.";

// The banner and the three counters of the message base, as unsigned numbers.
void ShowMessageInfo(const shared::MessageInfo& info) {
  con::WriteLn();
  con::WriteLn(kBanner);
  con::WriteLn();
  con::WriteLn("Low msg = " + std::to_string(info.LowMessage));
  con::WriteLn("High msg = " + std::to_string(info.HighMessage));
  con::WriteLn("Number = " + std::to_string(info.MessageTotal));
}

}  // namespace

void SetScanPointer(PointerRun& run) {
  con::ClrScr();
  run.Config = frame::LoadConfigOrStop();
  run.Info = shared::ReadMessageInfo(run.Config.MessageBasePath.Text());
  // Created only now, so a missing or short MSGINFO.BBS leaves korvan.num alone; the
  // new content replaces the old file only when it is closed complete.
  dos::File pointerFile = dos::Create(shared::kScanPointerFileName);
  ShowMessageInfo(run.Info);
  run.ScanPointer = run.Info.HighMessage;
  dos::Write(pointerFile, shared::EncodeScanPointer(run.ScanPointer));
  dos::Close(pointerFile);
  con::WriteLn();
  con::WriteLn("KORVANEX Last-read pointer set at message number " +
               std::to_string(run.ScanPointer));
}

}  // namespace pointer_setter
