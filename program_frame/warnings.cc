/*
 * Collects warning lines in one static string, each with the program name in front and control
 * bytes masked, until WriteWarnings sends them out together and empties it.
 */
#include "program_frame/warnings.h"

#include <cstdio>
#include <string>

#include "platform/stop/dos_errors.h"

namespace frame {
namespace {

std::string& Kept() {
  static std::string kept;
  return kept;
}

}  // namespace

void Warn(std::string_view text) {
  std::string line = dos::ProgramName() + ": ";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A line feed in the text becomes '?', so one warning stays one line.
    line.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  Kept() += line + "\n";
}

void WriteWarnings() {
  std::string& kept = Kept();
  std::fwrite(kept.data(), 1, kept.size(), stderr);
  std::fflush(stderr);
  kept.clear();
}

}  // namespace frame
