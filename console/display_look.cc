// The look that the environment asks for: NO_COLOR, and the locale's character set.
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/host/ascii_case.h"

namespace con {
namespace {

// The locale that decides the character set, as the C library picks it.
std::string_view CharacterLocaleName() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool NamesUtf8(std::string_view text) {
  std::string lower;
  for (char c : text) {
    if (c != '-') lower += ascii::Lower(c);
  }
  return lower == "utf8" || lower.ends_with(".utf8") || lower.find(".utf8@") != std::string::npos;
}

// The character set of the environment's locale. The program's own locale is put back
// at once: the DOS names and texts are matched byte by byte, whatever the locale says.
bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = NamesUtf8(nl_langinfo(CODESET));
  } else {
    // Not installed here: its name tells what the terminal was set up for.
    utf8 = NamesUtf8(CharacterLocaleName());
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace

DisplayLook LookFromEnvironment() {
  DisplayLook look;
  const char* noColour = std::getenv("NO_COLOR");
  look.Colour = noColour == nullptr || *noColour == '\0';
  look.Utf8 = LocaleIsUtf8();
  return look;
}

}  // namespace con
