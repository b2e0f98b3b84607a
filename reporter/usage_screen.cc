/*
 * Fills a freshly cleared console from the top with fixed text, one row per WriteLn call, so the
 * thirteen calls take rows 1 to 13 and leave the cursor on row 14.
 */
#include "reporter/usage_screen.h"

#include "console/console.h"

namespace reporter {

void WriteUsageScreen() {
  con::ClrScr();
  con::WriteLn();
  con::WriteLn("Tavo Oskel's little Quillmar Hudson Messagebase Traffic report");
  con::WriteLn();
  con::WriteLn("USAGE:");
  con::WriteLn();
  con::WriteLn("KORVANEX     [switches] ");
  con::WriteLn();
  con::WriteLn("   Switches:");
  con::WriteLn("        /n        Begin new report period");
  con::WriteLn("        /r        Write report.");
  con::WriteLn("        /l        Local posters only.");
  con::WriteLn("        /h        Display this screen.");
  con::WriteLn();
}

}  // namespace reporter
