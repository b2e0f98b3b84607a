/*
 * Decides which spellings of a name are one person, which names are robots and which areas are
 * private, and merges poster records by that. The names file is parsed line by line into rules
 * whose keys are all folded to capitals, so a name must be folded before it is looked up. A merge
 * folds each record's name, finds its person, drops robots, adds up the rest and sorts the result.
 * The shown name comes from the rules, else from the spelling with the most messages, counted over
 * all that was handed to ShownNames or over the given records alone.
 */
#include "exporter/export/poster_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "exporter/export/export_fields.h"
#include "exporter/export/export_output.h"
#include "platform/files/dos_files.h"
#include "platform/names/dos_names.h"
#include "platform/stop/dos_errors.h"
#include "shared/board_record.h"
#include "shared/cp437_glyphs.h"

namespace exporter {
namespace {

constexpr size_t kLongestAreaName = 15;

// The code page's lowercase letters that it also holds as capitals, beside their capitals.
constexpr std::array<std::pair<uint8_t, uint8_t>, 8> kAccentedCases{{
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
}};

// Each byte first stands for itself, then the small letters are overwritten, so a byte without a
// listed capital folds to itself: 0x81 becomes 0x9A, while a digit stays as it is.
constexpr std::array<uint8_t, 256> MakeFold() {
  std::array<uint8_t, 256> fold{};
  for (size_t k = 0; k < fold.size(); ++k) fold[k] = static_cast<uint8_t>(k);
  for (size_t k = 'a'; k <= 'z'; ++k) fold[k] = static_cast<uint8_t>(k - 0x20);
  for (const auto& [lower, upper] : kAccentedCases) fold[lower] = upper;
  return fold;
}

constexpr std::array<uint8_t, 256> kFold = MakeFold();

// `text` folded into `into` (as many bytes): eight bytes at a time where they are ASCII,
// 'a' to 'z' made capitals by one bit, the table's fold for the rest.
void FoldInto(char* into, std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    // The bytes are copied into the word, as the text may start at an address not aligned for it.
    // Each byte is treated alike, so the machine's byte order does not matter.
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    // The sums below need bytes under 0x80: the largest, 0x7F + 0x1F = 0x9E, then carries nothing
    // into its neighbour. From the first word with a higher byte on, the table does all that is
    // left.
    if ((word & kHigh) != 0) break;
    // A byte's high bit set where it is 'a' or more, and where it is more than 'z'.
    const uint64_t fromA = word + (0x80 - 'a') * kOnes;
    // 'a' (0x61) + 0x1F gives 0x80 and sets the high bit, while 'z' (0x7A) + 0x05 gives 0x7F and
    // does not. Only 'a' to 'z' have the first bit without the second.
    const uint64_t pastZ = word + (0x80 - 'z' - 1) * kOnes;
    word ^= ((fromA & ~pastZ) & kHigh) >> 2;  // 0x20 off each small letter
    std::memcpy(into + at, &word, 8);
  }
  for (; at < text.size(); ++at)
    into[at] = static_cast<char>(kFold[static_cast<uint8_t>(text[at])]);
}

// A name in its folded form, on the stack where it is no longer than a name can be.
class Folded {
 public:
  // Short stays unfilled beyond Size, so the text may be read only through View, which picks the
  // buffer by the same test as here.
  explicit Folded(std::string_view cp437) : Size(cp437.size()) {
    char* into = Short.data();
    if (Size > Short.size()) {
      Long.resize(Size);
      into = Long.data();
    }
    FoldInto(into, cp437);
  }
  Folded(const Folded&) = delete;
  Folded& operator=(const Folded&) = delete;
  // The view points into this object and must not outlive it.
  std::string_view View() const {
    return Size > Short.size() ? std::string_view(Long) : std::string_view(Short.data(), Size);
  }

 private:
  std::array<char, 64> Short;
  std::string Long;
  size_t Size;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The code point at the start of `text` and its length in bytes, or nothing where the
// bytes there are no well-formed UTF-8 (overlong forms and surrogates included).
std::optional<std::pair<char32_t, size_t>> NextCodePoint(std::string_view text) {
  // The text must not be empty.
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead < 0x80) return std::pair<char32_t, size_t>{lead, 1};
  size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    // A continuation byte without a lead (0x80 to 0xBF) or a byte from 0xF8 up.
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = value << 6 | (next & 0x3F);
  }
  // `least` refuses overlong forms: C0 AF would give 0x2F, which is below the 0x80 that two bytes
  // must reach.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  return std::pair<char32_t, size_t>{value, length};
}

// A line in the code page: its UTF-8 turned into the code page's bytes, or the line as it
// stands when it is no UTF-8. A character the code page does not hold makes `problem`.
std::string Cp437Line(std::string_view line, std::string& problem) {
  std::string bytes;
  for (size_t at = 0; at < line.size();) {
    const std::optional<std::pair<char32_t, size_t>> next = NextCodePoint(line.substr(at));
    // One malformed place makes the whole line count as code page bytes, and what was converted so
    // far is dropped. A lone 0x81, the code page's ü, is such a place.
    if (!next) return std::string(line);
    const auto [codePoint, length] = *next;
    if (codePoint < 0x80) {
      bytes += static_cast<char>(codePoint);
    } else {
      const uint8_t byte = cp437::Cp437FromCodePoint(codePoint);
      // Zero stands for a character the code page lacks; the first one found is the one reported.
      if (byte == 0 && problem.empty()) {
        problem = "'" + std::string(line.substr(at, length)) + "' is no character of code page 437";
      }
      bytes += static_cast<char>(byte);
    }
    at += length;
  }
  return bytes;
}

std::string Quoted(std::string_view cp437) { return "'" + Utf8FromCp437(cp437) + "'"; }

// An empty result means the name can be used. The length is counted in code page bytes, one to a
// character, so the name must be converted before it comes here.
std::string NameProblem(std::string_view name) {
  if (name.empty()) return "a name is missing";
  if (name.size() > kLongestPosterName)
    return Quoted(name) + " is longer than the 35 characters of a name";
  for (char c : name) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F || byte == 0xFF) return "a name holds a control character";
  }
  return "";
}

std::string_view FirstWord(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return text.substr(0, end);
}

// The lines of `same` seen so far, by folded spelling: to name the line of a repeat.
using SeenSpellings = std::map<std::string, int>;

// Takes the names between the '=' signs; the first is both the person's key and, as written, the
// name shown. From "Bob Ray = B. Ray", Merged leads BOB RAY and B. RAY to BOB RAY, and Written
// holds "Bob Ray" under BOB RAY.
std::string SameProblem(std::string_view rest, int number, NameRules& rules, SeenSpellings& seen) {
  std::vector<std::string_view> spellings;
  for (size_t at = 0;;) {
    const size_t end = rest.find('=', at);
    // Two '=' in a row or one at the end leave an empty spelling, which NameProblem refuses as a
    // missing name.
    spellings.push_back(Trimmed(rest.substr(at, end == std::string_view::npos ? end : end - at)));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  if (spellings.size() < 2) return "same needs two names or more, as in same NAME = NAME";
  for (std::string_view spelling : spellings) {
    if (std::string problem = NameProblem(spelling); !problem.empty()) return problem;
  }
  const std::string first = FoldedName(spellings[0]);
  for (std::string_view spelling : spellings) {
    const std::string folded = FoldedName(spelling);
    auto [place, added] = seen.emplace(folded, number);
    // A repeat within one line is allowed, as in Ann = ANN, which fold alike. On another line it
    // is refused, so a spelling leads to one person only and a single lookup in Merged is enough.
    if (!added && place->second != number)
      return Quoted(spelling) + " is on line " + std::to_string(place->second) + " already";
    rules.Merged[folded] = first;
  }
  rules.Written[first] = std::string(spellings[0]);
  return "";
}

std::string PrivateProblem(std::string_view rest, NameRules& rules) {
  if (rest.empty()) return "private needs a board number or an area name";
  if (rest.find_first_of(" \t") != std::string_view::npos)
    return "private takes one board number or area name";
  // Digits alone are a board number, never an area name.
  if (std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int value = 0;
    // Capped at one above the highest number, so a long row of digits cannot overflow and is still
    // refused: 2019 goes 2, 20, 201, 201.
    for (char c : rest) value = std::min(value * 10 + (c - '0'), shared::kBoardCount + 1);
    if (value < 1 || value > shared::kBoardCount)
      return "'" + std::string(rest) + "' is no board number (1 to 200)";
    rules.PrivateBoards.insert(static_cast<uint16_t>(value));
    return "";
  }
  if (rest.size() > kLongestAreaName)
    return Quoted(rest) + " is longer than the 15 characters of an area name";
  if (!std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      }))
    return Quoted(rest) + " is no board number and no area name (letters and digits)";
  rules.PrivateAreas.insert(FoldedName(rest));
  return "";
}

}  // namespace

// The copy is made before the temporary Folded, and the text its view points to, are gone.
std::string FoldedName(std::string_view cp437) { return std::string(Folded(cp437).View()); }

std::string NameRules::PersonOf(std::string_view name) const {
  const Folded folded(name);
  return std::string(PersonOfFolded(folded.View()));
}

// As PersonOf, but without a string of its own: the view points into `scratch` or into Merged, so
// it holds only until either is changed.
std::string_view NameRules::PersonInto(std::string_view name, std::string& scratch) const {
  scratch.resize(name.size());
  FoldInto(scratch.data(), name);
  return PersonOfFolded(scratch);
}

// `folded` must be folded already. A name on no `same` line is its own person, and the view
// returned is then the argument itself.
std::string_view NameRules::PersonOfFolded(std::string_view folded) const {
  if (Merged.empty()) return folded;
  auto merged = Merged.find(folded);
  return merged == Merged.end() ? folded : std::string_view(merged->second);
}

// Robots holds persons, not spellings, so a robot named by one spelling is known by all those
// merged with it.
bool NameRules::IsRobot(std::string_view name) const {
  if (Robots.empty()) return false;
  const Folded folded(name);
  return Robots.find(PersonOfFolded(folded.View())) != Robots.end();
}

// Either is enough: the number of the board or the folded name of the area.
bool NameRules::IsPrivate(std::string_view area, uint16_t board) const {
  if (PrivateBoards.count(board) != 0) return true;
  if (PrivateAreas.empty()) return false;
  const Folded folded(area);
  return PrivateAreas.find(folded.View()) != PrivateAreas.end();
}

// Stops at the first problem and gives its line, counted from 1 with blank and comment lines
// included; the rules then hold only what was read before it.
NamesFile ParseNames(std::string_view bytes) {
  NamesFile file;
  // A UTF-8 byte order mark would otherwise become part of the first keyword.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  SeenSpellings seen;
  std::vector<std::string> robots;  // folded; made persons once every `same` line is read
  int number = 0;
  for (size_t at = 0; at < bytes.size();) {
    // A last line without a line end runs to the end of the bytes; `at` then passes the size and
    // ends the loop.
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string_view raw = bytes.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string problem;
    const std::string converted = Cp437Line(raw, problem);
    const std::string_view line = Trimmed(converted);
    // Skipped before `problem` is looked at, so a comment may hold characters the code page lacks.
    if (line.empty() || line.front() == '#') continue;
    const std::string_view word = FirstWord(line);
    const std::string keyword = FoldedName(word);
    const std::string_view rest = Trimmed(line.substr(word.size()));
    if (!problem.empty()) {
      // a character the code page lacks, found above
    } else if (keyword == "SAME") {
      problem = SameProblem(rest, number, file.Rules, seen);
    } else if (keyword == "ROBOT") {
      problem = NameProblem(rest);
      robots.push_back(FoldedName(rest));
    } else if (keyword == "PRIVATE") {
      problem = PrivateProblem(rest, file.Rules);
    } else {
      problem = Quoted(word) + " is none of same, robot and private";
    }
    if (!problem.empty()) {
      file.ProblemLine = number;
      file.Problem = std::move(problem);
      return file;
    }
  }
  // A robot line may stand above the `same` line that merges its name: with "robot Bot2" and then
  // "same Bot = Bot2", the entry must be BOT, which is known only now.
  for (const std::string& robot : robots) file.Rules.Robots.insert(file.Rules.PersonOf(robot));
  return file;
}

// Without the file there are no rules: no names are merged beyond their folding, and nothing is a
// robot or private. A file with a problem ends the program with its own exit code instead of
// running on half the rules.
NameRules ReadNamesFile() {
  std::string found;
  if (!dos::FindFirst(kNamesFileName, false, found)) return {};
  dos::File handle = dos::OpenReadOnly(kNamesFileName);
  const std::vector<uint8_t> bytes = dos::ReadWholeFile(handle);
  dos::Close(handle);
  NamesFile file =
      ParseNames(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (file.ProblemLine != 0) {
    WriteMessageLine("korvastat: " + std::string(kNamesFileName) + " line " +
                     std::to_string(file.ProblemLine) + ": " + file.Problem);
    dos::Exit(kNamesFileExitCode);
  }
  // A member of a local object is not moved by a plain return, so the move is written out.
  return std::move(file.Rules);
}

void ShownNames::Count(std::string_view spelling, int64_t messages) {
  // Marks the choices as out of date; Choose runs again only when the next name is asked for, not
  // after each count.
  Counted = true;
  auto place = Spellings.find(spelling);
  if (place == Spellings.end()) place = Spellings.emplace(spelling, 0).first;
  place->second += messages;
}

// Chooses anew from all the counts, except for persons whose name was already handed out: these
// keep it, so a person is not shown under two names when more is counted later.
void ShownNames::Choose() {
  Counted = false;
  Best.reserve(Spellings.size());
  for (auto& [person, choice] : Best)
    if (!choice.Given) choice = {};
  for (const auto& [spelling, messages] : Spellings) {
    // Of a person's spellings the one of the most messages, of equal ones the first in
    // byte order; none of fewer than none.
    if (messages < 0) continue;
    const Folded folded(spelling);
    const std::string_view person = Rules.PersonOfFolded(folded.View());
    Choice& choice = Best.try_emplace(std::string(person)).first->second;
    if (choice.Given) continue;
    // A fresh choice must start below zero messages, so that a spelling with 0 is taken without
    // looking at an unset Spelling. On a tie of "Ann" and "ANN", "ANN" wins, as 'N' comes before
    // 'n'.
    if (messages > choice.Messages || (messages == choice.Messages && spelling < *choice.Spelling))
      choice.Spelling = &spelling, choice.Messages = messages;
  }
}

// `person` must be a folded person as PersonOf gives it. A `same` line's name comes first, then a
// name handed out for want of counts, then the counted choice.
const std::string& ShownNames::Of(std::string_view person) {
  if (auto written = Rules.Written.find(person); written != Rules.Written.end())
    return written->second;
  if (!NothingCounted.empty()) {
    if (auto itself = NothingCounted.find(person); itself != NothingCounted.end())
      return itself->second;
  }
  if (Counted) Choose();
  if (auto best = Best.find(person); best != Best.end() && best->second.Messages >= 0) {
    best->second.Given = true;
    return *best->second.Spelling;
  }
  // With nothing counted the folded name itself is shown. It is kept, and looked up before the
  // counts above, so that later counts do not change it.
  return NothingCounted.emplace(person, person).first->second;
}

// The slots are a power of two, so that Mask can replace a division, and at least twice the
// expected entries, so that probing stays short: 100 expected give 256.
TextIndex::TextIndex(size_t expected) {
  size_t slots = 16;
  while (slots < 2 * expected) slots *= 2;
  Slots.resize(slots);
  Mask = slots - 1;
}

uint64_t TextIndex::HashOf(std::string_view text) {
  // The length goes into the hash because the tail is filled up with zeros: without it "A" and "A"
  // with a zero byte behind would hash alike.
  uint64_t hash = 0x9E3779B97F4A7C15u ^ text.size();
  auto mix = [&](uint64_t word) {
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  };
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    mix(word);
  }
  uint64_t tail = 0;
  for (size_t k = at; k < text.size(); ++k)
    tail |= uint64_t{static_cast<uint8_t>(text[k])} << (8 * (k - at));
  mix(tail);
  return hash * 0xC4CEB9FE1A85EC53u;
}

void TextIndex::Grow() {
  std::vector<Slot> old = std::move(Slots);
  Slots.assign(old.size() * 2, {});
  Mask = Slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.Entry == 0) continue;
    // The slot holds both halves of its hash, so the texts need not be read again.
    const uint64_t hash = uint64_t{slot.Check} << 32 | slot.Low;
    // Entry 0 marks a free slot. The entries all differ, so none need comparing; the search goes
    // on to the next free slot, around the end by Mask.
    size_t at = hash & Mask;
    while (Slots[at].Entry != 0) at = (at + 1) & Mask;
    Slots[at] = slot;
  }
}

void PersonSet::Insert(std::string_view person, uint64_t hash) {
  // The index numbers its entries as Keys does, so each text added there must be followed by
  // exactly one added to Keys.
  const auto [entry, added] =
      Index.FindOrAdd(hash, [&](uint32_t known) { return Keys[known] == person; });
  if (!added) return;
  // The caller's view may end with its merge, so the set keeps its own copy. An empty name still
  // asks for one byte.
  auto* text = static_cast<char*>(Pool.allocate(std::max<size_t>(person.size(), 1), 1));
  std::memcpy(text, person.data(), person.size());
  Keys.emplace_back(text, person.size());
}

// More messages come first, then names and addresses in byte order.
bool ComesBefore(const shared::PosterRecord& a, const shared::PosterRecord& b) {
  if (a.Posts != b.Posts) return a.Posts > b.Posts;
  if (a.Name.View() != b.Name.View()) return a.Name.View() < b.Name.View();
  return a.Address.View() < b.Address.View();
}

namespace {

// ComesBefore's order of `count` records, `recordAt(k)` the k-th, most comparisons made
// on two numbers: the messages with the name's first six bytes, then its next eight
// (zeros behind a shorter name, which still sorts first); only equal numbers compare the
// whole records.
template <typename RecordAt>
std::vector<shared::PosterRecord> InListOrder(size_t count, RecordAt recordAt) {
  struct Keyed {
    uint64_t High, Low;
    uint32_t At;
  };
  std::vector<Keyed> keyed(count);
  for (size_t k = 0; k < count; ++k) {
    const shared::PosterRecord& record = recordAt(k);
    const std::string_view name = record.Name.View();
    // Six and eight bytes; the zeros remain where the name is shorter.
    std::array<uint8_t, 14> bytes{};
    std::memcpy(bytes.data(), name.data(), std::min(name.size(), bytes.size()));
    // The messages are taken from 0xFFFF so that more of them sort first: 10 give 0xFFF5 and 3
    // give 0xFFFC. The name's bytes go in from the top down as unsigned values, the order in which
    // string_view compares them too.
    uint64_t high = uint64_t{0xFFFFu - record.Posts} << 48, low = 0;
    for (size_t c = 0; c < 6; ++c) high |= uint64_t{bytes[c]} << (40 - 8 * c);
    for (size_t c = 0; c < 8; ++c) low |= uint64_t{bytes[6 + c]} << (56 - 8 * c);
    keyed[k] = {high, low, static_cast<uint32_t>(k)};
  }
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.High != b.High) return a.High < b.High;
    if (a.Low != b.Low) return a.Low < b.Low;
    // Reached when messages and the first 14 bytes agree, as with longer names or one person's
    // name at two addresses.
    return ComesBefore(recordAt(a.At), recordAt(b.At));
  });
  std::vector<shared::PosterRecord> sorted;
  sorted.reserve(count);
  for (const Keyed& entry : keyed) sorted.push_back(recordAt(entry.At));
  return sorted;
}

// A person of an area's merge: his records added up, the first and last of them in the
// records' order, linked from one to the next by the merge's `next`.
struct MergedPerson {
  shared::PosterRecord Record;
  // Sums wider than the record's 16-bit fields, to be capped only when all is added up.
  uint32_t Posts = 0, Blocks = 0;
  uint16_t MostPosts = 0;
  uint32_t First = 0, Last = 0, Records = 0;
};

// An area's records made one per person: `personOf(k)` is record k's person, or nothing
// for a robot's record; the views it gives stay valid until the merge returns.
// `nameOf(person, entry, next)` is the name the person is shown by; with `everyone`, each
// person is added to it.
template <typename PersonOf, typename NameOf>
std::vector<shared::PosterRecord> MergedByPerson(const std::vector<shared::PosterRecord>& records,
                                                 PersonOf personOf, NameOf nameOf,
                                                 bool* joined = nullptr,
                                                 PersonSet* everyone = nullptr) {
  // People, keys and hashes grow together, so the number the index gives an entry is its place in
  // all three.
  std::vector<MergedPerson> people;
  people.reserve(records.size());
  std::vector<std::string_view> keys;
  keys.reserve(records.size());
  std::vector<uint64_t> hashes;
  if (everyone != nullptr) hashes.reserve(records.size());
  // Holds record numbers only between a person's First and Last; behind the last it is still 0, so
  // a walk must stop at Last.
  std::vector<uint32_t> next(records.size());
  TextIndex index(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    const shared::PosterRecord& record = records[k];
    const std::optional<std::string_view> person = personOf(k);
    if (!person) continue;
    const uint64_t hash = TextIndex::HashOf(*person);
    const auto [at, added] =
        index.FindOrAdd(hash, [&](uint32_t entry) { return keys[entry] == *person; });
    const auto here = static_cast<uint32_t>(k);
    if (added) {
      people.emplace_back().First = here;
      keys.push_back(*person);
      if (everyone != nullptr) hashes.push_back(hash);
    } else {
      // Only ever set, never cleared: the caller must start it at false.
      if (joined != nullptr) *joined = true;
      next[people[at].Last] = here;
    }
    MergedPerson& entry = people[at];
    entry.Last = here;
    ++entry.Records;
    // The address is that of the person's record with the most messages, and of equal ones the
    // first. `added` lets a record with 0 messages give its address too.
    if (added || record.Posts > entry.MostPosts) {
      entry.Record.Address = record.Address;
      entry.MostPosts = record.Posts;
    }
    entry.Posts += record.Posts;
    entry.Blocks += record.TextBlocks;
  }
  for (size_t k = 0; k < people.size(); ++k) {
    MergedPerson& entry = people[k];
    entry.Record.Name.Assign(nameOf(keys[k], entry, next));
    // Capped, not wrapped: records of 40000 and 30000 messages show 65535, not 4464.
    entry.Record.Posts = static_cast<uint16_t>(std::min<uint32_t>(entry.Posts, 0xFFFF));
    entry.Record.TextBlocks = static_cast<uint16_t>(std::min<uint32_t>(entry.Blocks, 0xFFFF));
    if (everyone != nullptr) everyone->Insert(keys[k], hashes[k]);
  }
  // Sorted afresh, since the sums and the shown names can change the order the records came in.
  return InListOrder(people.size(),
                     [&](size_t k) -> const shared::PosterRecord& { return people[k].Record; });
}

// Every name of `records` folded once, into one text that the people's keys view.
class FoldedPeople {
 public:
  // The room for all names is measured first, as a buffer that grew would move and leave the keys
  // given out pointing at nothing. It is on the heap, so it also stays put when this object is
  // moved into the merge.
  FoldedPeople(const std::vector<shared::PosterRecord>& records, const NameRules& rules)
      : Records(records), Rules(rules) {
    size_t length = 0;
    for (const shared::PosterRecord& record : records) length += record.Name.View().size();
    Folded = std::make_unique_for_overwrite<char[]>(length);
  }
  std::optional<std::string_view> operator()(size_t k) {
    const std::string_view name = Records[k].Name.View();
    char* into = Folded.get() + Used;  // each record once: the room holds every name
    Used += name.size();
    FoldInto(into, name);
    // Merged first, then tested, since Robots holds persons.
    const std::string_view person = Rules.PersonOfFolded(std::string_view(into, name.size()));
    if (!Rules.Robots.empty() && Rules.Robots.find(person) != Rules.Robots.end())
      return std::nullopt;
    return person;
  }

 private:
  const std::vector<shared::PosterRecord>& Records;
  const NameRules& Rules;
  std::unique_ptr<char[]> Folded;
  size_t Used = 0;
};

}  // namespace

// Takes the names from `shown`, so a person has the same name in every area merged with it.
std::vector<shared::PosterRecord> MergedPosters(const std::vector<shared::PosterRecord>& records,
                                                const NameRules& rules, ShownNames& shown,
                                                bool* joined) {
  return MergedByPerson(
      records, FoldedPeople(records, rules),
      [&](std::string_view person, const MergedPerson&, const std::vector<uint32_t>&) {
        return std::string_view(shown.Of(person));
      },
      joined);
}

// Chooses names from these records alone, so the same person can be shown differently for another
// area. It needs no counting beforehand.
std::vector<shared::PosterRecord> MergedOnTheirOwn(const std::vector<shared::PosterRecord>& records,
                                                   const NameRules& rules, bool* joined,
                                                   PersonSet* everyone) {
  // As ShownNames chooses: a `same` line's first spelling, else of the person's spellings
  // the one of the most messages, of equal ones the first in byte order.
  std::vector<std::pair<std::string_view, int64_t>> spellings;
  return MergedByPerson(
      records, FoldedPeople(records, rules),
      [&](std::string_view person, const MergedPerson& entry,
          const std::vector<uint32_t>& next) -> std::string_view {
        if (!rules.Written.empty()) {
          if (auto written = rules.Written.find(person); written != rules.Written.end())
            return written->second;
        }
        if (entry.Records == 1) return records[entry.First].Name.View();
        spellings.clear();
        for (uint32_t k = entry.First;; k = next[k]) {
          spellings.emplace_back(records[k].Name.View(), records[k].Posts);
          if (k == entry.Last) break;
        }
        // Brings equal spellings together and puts them in byte order, so that one pass can add up
        // each.
        std::sort(spellings.begin(), spellings.end());
        std::string_view best;
        int64_t most = -1;
        for (size_t k = 0; k < spellings.size();) {
          const std::string_view spelling = spellings[k].first;
          int64_t messages = 0;
          for (; k < spellings.size() && spellings[k].first == spelling; ++k)
            messages += spellings[k].second;
          // Only more messages replace the best, so a tie stays with the first in byte order: ANN
          // 2, Ann 4, ann 3 + 1 gives Ann. Starting at -1 lets a spelling with 0 messages be
          // chosen.
          if (messages > most) best = spelling, most = messages;
        }
        return best;
      },
      joined, everyone);
}

// For callers who know the persons already: `people` holds one pointer per record, null for a
// record to be left out. The strings must be folded persons, as `shown` looks them up by that, and
// must last until the merge returns.
std::vector<shared::PosterRecord> MergedPosters(const std::vector<shared::PosterRecord>& records,
                                                const std::vector<const std::string*>& people,
                                                ShownNames& shown) {
  return MergedByPerson(
      records,
      [&](size_t k) -> std::optional<std::string_view> {
        if (people[k] == nullptr) return std::nullopt;
        return std::string_view(*people[k]);
      },
      [&](std::string_view person, const MergedPerson&, const std::vector<uint32_t>&) {
        return std::string_view(shown.Of(person));
      });
}

}  // namespace exporter
