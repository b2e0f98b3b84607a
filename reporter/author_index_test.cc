#include "reporter/author_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/ascii_case.h"
#include "reporter/reporter_state.h"
#include "reporter/tables.h"

namespace reporter {
namespace {

std::string Folded(std::string_view name) { return ascii::UpperCopy(name); }

// The records of each folded name in ascending numbers, as the index must give them.
using Reference = std::map<std::string, std::vector<uint16_t>>;

Reference ReferenceOf(const RunState& state) {
  Reference names;
  for (uint16_t number = 1; number <= CurrentAreaEntry(state).PosterCount; ++number)
    names[Folded(state.Posters[number - 1u].Name.Text())].push_back(number);
  return names;
}

std::vector<uint16_t> Chain(const AuthorIndex& index, const RunState& state,
                            const std::string& name) {
  std::vector<uint16_t> numbers;
  for (uint16_t n = FindAuthor(index, state, name); n != 0; n = NextOfName(index, n))
    numbers.push_back(n);
  return numbers;
}

void ExpectIndexMatches(const AuthorIndex& index, const RunState& state, int step) {
  for (const auto& [name, numbers] : ReferenceOf(state)) {
    ASSERT_EQ(Chain(index, state, name), numbers) << name << " at step " << step;
    // Any spelling of the name finds the same records.
    std::string lower = name;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    ASSERT_EQ(FindAuthor(index, state, lower), numbers.front()) << lower;
  }
}

RunState FullTable() {
  RunState state;
  InitialiseTables(state);
  state.CurrentArea = 1;
  return state;
}

// Names from a small alphabet in both cases, up to `longest` letters after the "n":
// short ones give many names that differ only in case.
std::string RandomName(std::mt19937& random, size_t longest) {
  static const std::string letters = "aAbBzZ`@{[";
  std::uniform_int_distribution<size_t> length(0, longest);
  std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
  std::string name = "n";
  for (size_t k = length(random); k > 0; --k) name += letters[letter(random)];
  return name;
}

TEST(AuthorIndexTest, FindsEveryRecordOfANameInAscendingOrder) {
  RunState state = FullTable();
  const std::vector<std::string> names = {
      "Ann Smith", "ANN SMITH", "Bob", "ann smith", "", "Bob Jones the Younger of Somewhere",
      "bob"};
  for (size_t k = 0; k < names.size(); ++k) state.Posters[k].Name.Assign(names[k]);
  CurrentAreaEntry(state).PosterCount = static_cast<uint16_t>(names.size());
  AuthorIndex index;
  BuildAuthorIndex(index, state);
  EXPECT_EQ(Chain(index, state, "aNN sMITH"), (std::vector<uint16_t>{1, 2, 4}));
  EXPECT_EQ(Chain(index, state, "BOB"), (std::vector<uint16_t>{3, 7}));
  EXPECT_EQ(Chain(index, state, ""), (std::vector<uint16_t>{5}));
  EXPECT_EQ(FindAuthor(index, state, "Ann Smit"), 0);
  EXPECT_EQ(FindAuthor(index, state, "Ann Smithe"), 0);
  // Beyond the poster count nothing is indexed, whatever the records hold.
  state.Posters[7].Name.Assign("Carl");
  EXPECT_EQ(FindAuthor(index, state, "Carl"), 0);
}

// Records change hands again and again, as the last one does when the table is full;
// here any record may, as long as it is the highest-numbered of its old and of its new
// name. After every change the index agrees with a plain map of the records.
TEST(AuthorIndexTest, RecordsChangingHandsKeepTheIndexWhole) {
  std::mt19937 random(20261220);
  RunState state = FullTable();
  for (PosterRecord& record : state.Posters) record.Name.Assign(RandomName(random, 4));
  CurrentAreaEntry(state).PosterCount = kPosterCapacity;
  AuthorIndex index;
  BuildAuthorIndex(index, state);
  ExpectIndexMatches(index, state, 0);
  std::uniform_int_distribution<uint16_t> anyRecord(1, kPosterCapacity);
  int changes = 0;
  for (int step = 1; step <= 3000 && changes < 400; ++step) {
    // Mostly names of their own, whose slot then goes free; now and then a shared one.
    const uint16_t number = step % 3 == 0 ? kPosterCapacity : anyRecord(random);
    const std::string name = RandomName(random, step % 8 == 0 ? 2 : 9);
    const Reference before = ReferenceOf(state);
    const auto& own = before.at(Folded(state.Posters[number - 1u].Name.Text()));
    const auto joined = before.find(Folded(name));
    if (own.back() != number || (joined != before.end() && joined->second.back() > number))
      continue;
    RemoveAuthor(index, state, number);
    state.Posters[number - 1u].Name.Assign(name);
    AddAuthor(index, state, number);
    ExpectIndexMatches(index, state, ++changes);
  }
  EXPECT_EQ(changes, 400);
}

// An index built for the names a scan looks up answers each of them (in any spelling,
// known or not) as the whole index does, also while record 1024 changes hands to one of
// them again and again, whether or not its former name was indexed.
TEST(AuthorIndexTest, AnIndexForTheSoughtNamesAnswersThemAsTheWholeIndexDoes) {
  std::mt19937 random(20270104);
  RunState state = FullTable();
  for (PosterRecord& record : state.Posters) record.Name.Assign(RandomName(random, 9));
  CurrentAreaEntry(state).PosterCount = kPosterCapacity;
  std::vector<std::string> sought;
  for (int k = 0; k < 60; ++k) {
    std::string name =
        k % 3 == 0 ? RandomName(random, 9) : state.Posters[random() % kPosterCapacity].Name.Text();
    if (k % 2 == 0) name = Folded(name);
    sought.push_back(name);
  }
  const std::vector<std::string_view> views(sought.begin(), sought.end());
  AuthorIndex whole;
  AuthorIndex some;
  BuildAuthorIndex(whole, state);
  BuildAuthorIndexFor(some, state, views);
  const auto sameChains = [&](int changes) {
    for (const std::string& name : sought)
      ASSERT_EQ(Chain(some, state, name), Chain(whole, state, name))
          << name << " after " << changes << " changes";
  };
  sameChains(0);
  // Record 1024, the last of its old name and of its new one, goes to a sought name.
  for (int change = 1; change <= 40; ++change) {
    const std::string& name = sought[random() % sought.size()];
    RemoveAuthor(whole, state, kPosterCapacity);
    RemoveAuthor(some, state, kPosterCapacity);
    state.Posters[kPosterCapacity - 1].Name.Assign(name);
    AddAuthor(whole, state, kPosterCapacity);
    AddAuthor(some, state, kPosterCapacity);
    sameChains(change);
  }
  // Fewer records are indexed than the whole table.
  EXPECT_LT(std::count(some.Indexed.begin(), some.Indexed.end(), true), kPosterCapacity / 2);
}

// Only a to z fold: every other byte, on either side of an eight-byte boundary, keeps
// the name apart from the one with that byte's bit 5 flipped.
TEST(AuthorIndexTest, OnlyLettersAToZFoldInHashAndComparison) {
  for (int code = 1; code < 256; ++code) {
    for (const auto& [size, at] : {std::pair<size_t, size_t>{13, 0},
                                   {13, 7},
                                   {13, 8},
                                   {13, 12},
                                   {5, 0},
                                   {5, 4},
                                   {8, 7},
                                   {17, 16},
                                   {17, 9}}) {
      std::string name(size, 'Q');
      std::string other = name;
      name[at] = static_cast<char>(code);
      other[at] = static_cast<char>(code ^ 0x20);
      const bool letters = (code | 0x20) >= 'a' && (code | 0x20) <= 'z';
      EXPECT_EQ(FoldedNamesEqual(name, other), letters) << code << " at " << at << " of " << size;
      EXPECT_EQ(FoldedNameHash(name) == FoldedNameHash(other), letters)
          << code << " at " << at << " of " << size;
    }
  }
}

}  // namespace
}  // namespace reporter
