// Who is who in korvastat's exports: the sysop's korvastat.names in the working folder
// (spellings of one person, robots, private areas), and letter case, which never tells
// two people apart. KORVANEX's reports and tally files know nothing of either.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shared/poster_record.h"

namespace exporter {

constexpr std::string_view kNamesFileName = "korvastat.names";

// A line of korvastat.names that does not parse: one line on standard error naming the
// file and the line, and this exit code (the one of korvastat's other files of its own).
constexpr int kNamesFileExitCode = 12;

// Longest name a tally record holds, in bytes of the code page.
constexpr size_t kLongestPosterName = 35;

// A name (code page 437 bytes) with its letters in one case: 'a' to 'z' as 'A' to 'Z',
// and the code page's letters that it holds in both cases as their capitals (ç Ç, ü Ü,
// é É, ä Ä, å Å, æ Æ, ö Ö, ñ Ñ). Every other byte stays as it is.
std::string FoldedName(std::string_view cp437);

// The rules korvastat.names gives; empty without the file. Names and areas are compared
// in their folded form.
struct NameRules {
  // A spelling of a `same` line (folded) and the first spelling of its line (folded).
  std::map<std::string, std::string, std::less<>> Merged;
  // The first spelling of each `same` line (folded) and that spelling as the line writes it.
  std::map<std::string, std::string, std::less<>> Written;
  std::set<std::string, std::less<>> Robots;  // persons, as PersonOf gives them
  std::set<uint16_t> PrivateBoards;
  std::set<std::string, std::less<>> PrivateAreas;  // folded area names

  // The person a spelling names: the folded first spelling of its `same` line, else the
  // folded spelling itself.
  std::string PersonOf(std::string_view name) const;
  // The same for a spelling folded already, without a copy: a view of the rules or of
  // `folded`.
  std::string_view PersonOfFolded(std::string_view folded) const;
  // PersonOf with the spelling folded into `scratch`: a view of the rules or of `scratch`,
  // valid until either changes.
  std::string_view PersonInto(std::string_view name, std::string& scratch) const;
  bool IsRobot(std::string_view name) const;
  bool IsPrivate(std::string_view area, uint16_t board) const;
};

// The file's text parsed, or the number of the first line that does not parse and why.
struct NamesFile {
  NameRules Rules;
  int ProblemLine = 0;  // counted from 1; 0 when every line parses
  std::string Problem;
};

// The lines of korvastat.names, any bytes. Each line is UTF-8, or, where it is not valid
// UTF-8, code page 437 bytes as a DOS editor writes them. Blank lines and lines whose
// first character other than a blank is '#' say nothing; every other line is one of
//   same NAME = NAME [= NAME ...]   robot NAME   private BOARD
// (the keyword in any letter case, NAME up to 35 characters, BOARD a board number 1 to
// 200 or an area name as the area list gives it).
NamesFile ParseNames(std::string_view bytes);

// korvastat.names of the working folder, read only; no file is no rules. A line that
// does not parse stops the program with kNamesFileExitCode.
NameRules ReadNamesFile();

// The spelling of each person that the exports show. A `same` line's person is shown as
// the line's first spelling; a person whose spellings differ only in letter case by the
// spelling with the most messages over everything counted, of equal ones the first in
// byte order, so that the choice changes only when the counts do.
class ShownNames {
 public:
  explicit ShownNames(const NameRules& rules) : Rules(rules) {}
  void Count(std::string_view spelling, int64_t messages);
  // The person's spelling; the person itself when nothing of it was counted. Once given,
  // a person's spelling stays.
  const std::string& Of(std::string_view person);

  // Hashes a text and its views alike, so that a view finds a string key.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Its nodes come from the names' own pool, let go all at once with them.
  template <typename Value>
  using TextMap = std::pmr::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

 private:
  // Each person's spelling of the most messages, from the spellings counted so far.
  void Choose();

  const NameRules& Rules;
  std::pmr::monotonic_buffer_resource Pool;
  TextMap<int64_t> Spellings{&Pool};  // messages by spelling as written
  bool Counted = false;               // a spelling counted since the last Choose
  struct Choice {
    const std::string* Spelling = nullptr;  // a key of Spellings, which stay where they are
    int64_t Messages = -1;                  // none counted
    bool Given = false;                     // by Of, and so kept
  };
  TextMap<Choice> Best{&Pool};                 // by person
  TextMap<std::string> NothingCounted{&Pool};  // persons given as themselves
};

// Texts found by their hash in one flat table of entry numbers, without a node per text:
// the caller keeps the texts, numbered in the order they were added.
class TextIndex {
 public:
  explicit TextIndex(size_t expected = 0);
  static uint64_t HashOf(std::string_view text);
  // The number of the entry of `hash` that `same(number)` takes for the text looked up,
  // else the next number (the count of entries so far), taken by the text from now on,
  // and true.
  template <typename Same>
  std::pair<uint32_t, bool> FindOrAdd(uint64_t hash, Same same) {
    if (2 * (Count + 1) > Slots.size()) Grow();
    const auto check = static_cast<uint32_t>(hash >> 32);
    for (size_t at = hash & Mask;; at = (at + 1) & Mask) {
      Slot& slot = Slots[at];
      if (slot.Entry == 0) {
        slot = {check, ++Count, static_cast<uint32_t>(hash)};
        return {Count - 1, true};
      }
      if (slot.Check == check && same(slot.Entry - 1)) return {slot.Entry - 1, false};
    }
  }

 private:
  struct Slot {
    uint32_t Check = 0;  // the hash's high half
    uint32_t Entry = 0;  // the entry's number + 1; 0 for a free slot
    uint32_t Low = 0;    // the hash's low half, to place the entry again
  };
  void Grow();
  std::vector<Slot> Slots;
  size_t Mask = 0;
  uint32_t Count = 0;
};

// Persons (folded names, as PersonOf gives them) counted once each over a whole board.
class PersonSet {
 public:
  // `hash` is TextIndex::HashOf(person).
  void Insert(std::string_view person, uint64_t hash);
  void Insert(std::string_view person) { Insert(person, TextIndex::HashOf(person)); }
  size_t Size() const { return Keys.size(); }

 private:
  std::pmr::monotonic_buffer_resource Pool;  // the texts of Keys
  std::vector<std::string_view> Keys;
  TextIndex Index;
};

// The order of korvastat's lists of posters: most messages first, equal ones by name,
// then by address, each in the byte order of the code page.
bool ComesBefore(const shared::PosterRecord& a, const shared::PosterRecord& b);

// An area's records as korvastat shows them: the robots' records left out, the records
// of one person made one (messages and text blocks added, at most 65535 as a record
// holds; the name the one `shown` gives, the address that of the spelling with the most
// messages; of equal ones the first in `records`), in ComesBefore's order. With
// `joined`, sets it where some person had more than one record (only then does the
// order of `records` tell in the result).
std::vector<shared::PosterRecord> MergedPosters(const std::vector<shared::PosterRecord>& records,
                                                const NameRules& rules, ShownNames& shown,
                                                bool* joined = nullptr);
// The same with each person shown as the records themselves spell him most: what a
// ShownNames that counted exactly `records` (once or any number of times) gives. With
// `everyone`, the persons of the result are added to it.
std::vector<shared::PosterRecord> MergedOnTheirOwn(const std::vector<shared::PosterRecord>& records,
                                                   const NameRules& rules, bool* joined = nullptr,
                                                   PersonSet* everyone = nullptr);
// The same with each record's person (PersonOf of its name) at hand, nullptr for a robot.
std::vector<shared::PosterRecord> MergedPosters(const std::vector<shared::PosterRecord>& records,
                                                const std::vector<const std::string*>& people,
                                                ShownNames& shown);

}  // namespace exporter
