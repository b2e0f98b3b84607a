// The real-world boards kept in the checkout (REAL_BOARDS_DIR, by default
// tests/fixtures/real-boards), and a small reader for their manifest.json, so tests
// check what the manifest says instead of copying it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

// A copy of board `name` (e.g. "mk-3000") in a fresh scratch folder, every file and
// folder made writable by its owner (the programs open record files for writing too).
std::filesystem::path CopyRealBoard(std::string_view name);
std::filesystem::path RealBoardsFolder();

// A parsed JSON value: null, bool, number, string, array or object.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } Type = Kind::Null;
  bool Bool = false;
  double Number = 0;
  std::string String;                                 // UTF-8 as in the file
  std::vector<Json> Items;                            // array
  std::vector<std::pair<std::string, Json>> Members;  // object, in file order

  // The member `key`; a null value when there is none (or this is no object).
  const Json& operator[](std::string_view key) const;
  int64_t Int() const { return static_cast<int64_t>(Number); }
};

// Parses a JSON text; on malformed input the result is a null value and `ok` false.
Json ParseJson(std::string_view text, bool* ok = nullptr);
// The manifest.json of a real board.
Json LoadManifest(std::string_view boardName);

// A UTF-8 text in code page 437 (characters outside it become '?').
std::string Utf8ToCp437(std::string_view text);

}  // namespace fixture
