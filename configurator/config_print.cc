/*
 * Turns a configuration record into text and prints it on request. AnswerPrint reads the record
 * and SettingsText joins its fields in a fixed order; text fields pass through Utf8Of first, while
 * the version number and the dates go straight to Line.
 */
#include "configurator/config_print.h"

#include <cstdio>

#include "platform/stop/dos_errors.h"
#include "program_frame/config_stop.h"
#include "program_frame/standard_arguments.h"
#include "shared/calendar.h"
#include "shared/cp437_glyphs.h"

namespace cfg {
namespace {

std::string Utf8Of(std::string_view text) {
  std::string shown;
  for (char c : text) {
    // Where char is signed, a byte such as 0x81 would be negative, pass the test below 0x20 and
    // come out as '?'.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // A raw line feed here would split a setting over two lines.
      shown.push_back('?');
    } else if (byte < 0x80) {
      shown.push_back(c);
    } else {
      shown += cp437::GlyphUtf8(byte);
    }
  }
  return shown;
}

std::string Line(std::string_view name, std::string_view value) {
  return std::string(name) + ": " + std::string(value) + "\n";
}

std::string TextLine(std::string_view name, const shared::Text25& text) {
  return Line(name, Utf8Of(text.Text()));
}

}  // namespace

std::string SettingsText(const shared::ConfigRecord& record) {
  char version[32];
  // Two decimals keep the trailing zero: a stored 1.4 prints as 1.40.
  std::snprintf(version, sizeof version, "%.2f", shared::Real6ToDouble(record.VersionNumber));
  return Line("VersionNumber", version) + TextLine("VersionLabel", record.VersionLabel) +
         Line("VersionDate", shared::DateText(record.VersionDate)) +
         TextLine("OperatorName", record.OperatorName) + TextLine("BoardName", record.BoardName) +
         TextLine("NetAddress", record.NetAddress) + TextLine("CityAndState", record.CityAndState) +
         Line("ReportStart", shared::DateText(record.ReportStart)) +
         TextLine("MessageBasePath", record.MessageBasePath) +
         TextLine("DataPath", record.DataPath) + TextLine("AreaListPath", record.AreaListPath) +
         TextLine("AreaReportPath", record.AreaReportPath) +
         TextLine("SummaryPath", record.SummaryPath);
}

void AnswerPrint(int argc, char** argv) {
  if (!frame::HasArgument(argc, argv, "--print")) return;
  // Read before anything is written, so a failed read leaves no partial settings on standard
  // output.
  const shared::ConfigRecord record = frame::ReadConfigForReadingOrStop();
  const std::string text = SettingsText(record);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Pushes the buffered text out before dos::Exit ends the program.
  std::fflush(stdout);
  dos::Exit(0);
}

}  // namespace cfg
