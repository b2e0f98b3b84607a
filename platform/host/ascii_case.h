// ASCII letter case, the one fold of the suite: DOS names, author names and the
// configuration's texts compare with 'a' to 'z' taken as 'A' to 'Z' and every other byte
// as it is, whatever the host's locale says.
#pragma once

#include <string>
#include <string_view>

namespace ascii {

constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

constexpr bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

inline std::string UpperCopy(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

inline std::string LowerCopy(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Lower(c);
  return result;
}

}  // namespace ascii
