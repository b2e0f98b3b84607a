// Key sequences as a terminal sends them, for scripted tests of the editors and the form.
#pragma once

#include <string>

namespace cfg::keys {

inline const std::string kUp = "\x1b[A";
inline const std::string kDown = "\x1b[B";
inline const std::string kRight = "\x1b[C";
inline const std::string kLeft = "\x1b[D";
inline const std::string kHome = "\x1b[H";
inline const std::string kEnd = "\x1b[F";
inline const std::string kPgUp = "\x1b[5~";
inline const std::string kPgDn = "\x1b[6~";
inline const std::string kIns = "\x1b[2~";
inline const std::string kDel = "\x1b[3~";
inline const std::string kF10 = "\x1b[21~";
inline const std::string kEsc = "\x1b";  // never followed by "[" or "O" in a script
inline const std::string kEnter = "\r";
inline const std::string kTab = "\t";
inline const std::string kBackspace = "\x7f";

inline std::string Repeat(const std::string& key, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += key;
  return result;
}

}  // namespace cfg::keys
