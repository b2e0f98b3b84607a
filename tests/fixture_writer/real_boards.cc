// Copies of the real boards, and the manifest reader.
#include "tests/fixture_writer/real_boards.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

#ifndef REAL_BOARDS_DIR
#error "REAL_BOARDS_DIR names the folder of the real boards"
#endif

namespace fixture {
namespace {

// Unicode code points of the code page 437 bytes 0x80 to 0xFF.
constexpr std::array<char32_t, 128> kCp437High = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,   0xEF,
    0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,   0xF9,
    0xFF,   0xD6,   0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,   0xFA,
    0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,   0xBB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x3B1,  0xDF,   0x393,  0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9,  0x3B4,
    0x221E, 0x3C6,  0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,   0x2248,
    0xB0,   0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0};

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A recursive-descent reader of the JSON the manifests use.
struct JsonParser {
  // A view of the caller's text, which must outlive the parser. At is the next unread character.
  // Failed is set at the first error and never cleared, so a caller may check it once at the end.
  std::string_view Text;
  size_t At = 0;
  bool Failed = false;

  void SkipBlanks() {
    while (At < Text.size() &&
           (Text[At] == ' ' || Text[At] == '\n' || Text[At] == '\r' || Text[At] == '\t')) {
      ++At;
    }
  }
  // Takes `c` only when it comes next after any blanks. On a mismatch only the blanks are gone, so
  // the caller can still try another character.
  bool Take(char c) {
    SkipBlanks();
    if (At < Text.size() && Text[At] == c) {
      ++At;
      return true;
    }
    return false;
  }
  // Skips no blanks itself; ParseValue has done that and has checked that At is inside the text,
  // as substr needs.
  bool TakeWord(std::string_view word) {
    if (Text.substr(At, word.size()) != word) return false;
    At += word.size();
    return true;
  }
  std::string ParseString() {
    std::string out;
    if (!Take('"')) {
      Failed = true;
      return out;
    }
    // An escape is consumed whole inside the loop, so an escaped quote doesn't end the string.
    while (At < Text.size() && Text[At] != '"') {
      char c = Text[At++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (At >= Text.size()) break;
      char e = Text[At++];
      if (e == 'u' && At + 4 <= Text.size()) {
        AppendUtf8(out, static_cast<uint32_t>(
                            std::strtoul(std::string(Text.substr(At, 4)).c_str(), nullptr, 16)));
        At += 4;
      } else {
        // An escape letter without a mapping here stands for itself, which is what an escaped
        // quote, backslash or slash needs.
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
      }
    }
    // If the text ran out before the closing quote, there is nothing to take and the parse fails
    // here.
    if (!Take('"')) Failed = true;
    return out;
  }
  // Picks the kind of value from its first character and recurses through ParseObject and
  // ParseArray, which pass depth + 1 for what they hold.
  Json ParseValue(int depth) {
    Json value;
    SkipBlanks();
    // The outermost value has depth 0, so values down to depth 64 are read and the next level
    // fails, which bounds the recursion on deeply nested input.
    if (depth > 64 || At >= Text.size()) {
      Failed = true;
      return value;
    }
    char c = Text[At];
    if (c == '{') return ParseObject(depth);
    if (c == '[') return ParseArray(depth);
    if (c == '"') {
      value.Type = Json::Kind::String;
      value.String = ParseString();
    } else if (TakeWord("true")) {
      value.Type = Json::Kind::Bool;
      value.Bool = true;
    } else if (TakeWord("false")) {
      value.Type = Json::Kind::Bool;
    } else if (TakeWord("null")) {
    } else {
      char* end = nullptr;
      // strtod needs a terminated string, which a view doesn't promise. Copying at most 40
      // characters keeps each number from copying the whole rest of the manifest.
      std::string number(Text.substr(At, std::min<size_t>(Text.size() - At, 40)));
      value.Number = std::strtod(number.c_str(), &end);
      size_t used = static_cast<size_t>(end - number.c_str());
      // Nothing used means that no number starts here. This is also where any other unexpected
      // character ends up, such as the ']' after a trailing comma.
      if (used == 0) Failed = true;
      At += used;
      value.Type = Json::Kind::Number;
    }
    return value;
  }
  Json ParseArray(int depth) {
    Json value;
    value.Type = Json::Kind::Array;
    Take('[');
    // An empty array has to be caught before the loop, since ParseValue would fail on the ']'.
    if (Take(']')) return value;
    do {
      value.Items.push_back(ParseValue(depth + 1));
    } while (!Failed && Take(','));
    if (!Take(']')) Failed = true;
    return value;
  }
  Json ParseObject(int depth) {
    Json value;
    value.Type = Json::Kind::Object;
    Take('{');
    if (Take('}')) return value;
    do {
      std::string key = ParseString();
      if (!Take(':')) {
        Failed = true;
        break;
      }
      // Members are appended as they come, duplicates included; a lookup later finds the first of
      // them.
      value.Members.emplace_back(std::move(key), ParseValue(depth + 1));
    } while (!Failed && Take(','));
    if (!Take('}')) Failed = true;
    return value;
  }
};

}  // namespace

const Json& Json::operator[](std::string_view key) const {
  // Static, so that the reference returned for a missing key stays valid. Looking up a key in that
  // null value gives null again, so chained lookups need no checks between them.
  static const Json kNull;
  for (const auto& [name, value] : Members) {
    if (name == key) return value;
  }
  return kNull;
}

Json ParseJson(std::string_view text, bool* ok) {
  JsonParser parser{text};
  Json value = parser.ParseValue(0);
  parser.SkipBlanks();
  // Text left behind the value is an error too: "1 2" stops with At at 2 of 3 characters, and the
  // result is null.
  bool good = !parser.Failed && parser.At == text.size();
  if (ok != nullptr) *ok = good;
  return good ? value : Json{};
}

std::filesystem::path RealBoardsFolder() { return REAL_BOARDS_DIR; }

Json LoadManifest(std::string_view boardName) {
  std::vector<uint8_t> bytes =
      suite_test::ReadBytes(RealBoardsFolder() / boardName / "manifest.json");
  // The parsed value holds its own strings, so `bytes` may go when this returns. No `ok` is
  // passed: a malformed manifest shows only as a null value.
  return ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::filesystem::path CopyRealBoard(std::string_view name) {
  namespace fs = std::filesystem;
  fs::path source = RealBoardsFolder() / name;
  fs::path target =
      suite_test::MakeScratchFolder(std::string("board-") + std::string(name)) / "board";
  // Folder by folder, so that the read-only folders of the source don't become
  // read-only folders of the copy before their files are in.
  fs::create_directories(target);
  // The iterator gives a folder before its contents, so the parent of each copied file already
  // exists.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    fs::path copy = target / fs::relative(entry.path(), source);
    if (entry.is_directory()) {
      fs::create_directories(copy);
    } else {
      fs::copy_file(entry.path(), copy);
      // copy_file takes over the permissions of the source, so a read-only file needs the owner's
      // bits added after the copy.
      fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
  }
  return target;
}

// Decodes one UTF-8 sequence at a time and looks its code point up in kCp437High. The bytes 0xC3
// 0xA9 give 0xE9, which stands at index 2 of the table, so 0x82 is written.
std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    uint32_t code = byte;
    size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    if (length > 1) {
      // Clears the length marker of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
      // and 0x07 for four.
      code = byte & (0x7F >> length);
      for (size_t k = 1; k < length && i + k < text.size(); ++k) {
        code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
    }
    i += length;
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    char mapped = '?';
    for (size_t k = 0; k < kCp437High.size(); ++k) {
      if (kCp437High[k] == code) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
  }
  return out;
}

}  // namespace fixture
