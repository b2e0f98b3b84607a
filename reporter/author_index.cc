// The flat author index: open addressing with linear probing over a table twice the
// size of the poster table, so a probe sequence stays short and the table never fills.
#include "reporter/author_index.h"

#include <algorithm>
#include <cstring>

#include "reporter/reporter_state.h"

namespace reporter {
namespace {

constexpr size_t kSlotMask = kAuthorSlots - 1;
static_assert((kAuthorSlots & kSlotMask) == 0 && kAuthorSlots >= 2 * kPosterCapacity);
static_assert(std::tuple_size_v<decltype(AuthorIndex::Next)> == kPosterCapacity + 1);

// Eight bytes at once with a to z made capital, the suite's one fold (ascii::Upper) a
// word at a time: a byte from 'a' to 'z' (its high bit clear) loses 0x20; every other
// byte stays.
uint64_t FoldedWord(uint64_t bytes) {
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const uint64_t low = bytes & ~kHigh;
  const uint64_t fromA = low + 0x1F1F1F1F1F1F1F1Fu;  // high bit set from 'a' (0x61) on
  const uint64_t pastZ = low + 0x0505050505050505u;  // high bit set from '{' (0x7B) on
  const uint64_t lower = fromA & ~pastZ & ~bytes & kHigh;
  return bytes - (lower >> 2);
}

// The first `count` (at most 8) bytes of `text` from `at` as one little-endian word, the
// rest zero.
uint64_t WordOf(std::string_view text, size_t at, size_t count) {
  uint64_t word = 0;
  if (count == 8) {
    std::memcpy(&word, text.data() + at, 8);
    return word;
  }
  for (size_t k = 0; k < count; ++k)
    word |= static_cast<uint64_t>(static_cast<uint8_t>(text[at + k])) << (8 * k);
  return word;
}

std::string_view NameOfRecord(const RunState& state, uint16_t number) {
  return state.Posters[number - 1u].Name.View();
}

// The slot holding `name`, or the free slot where it would go.
size_t SlotOf(const AuthorIndex& index, const RunState& state, std::string_view name,
              uint32_t hash) {
  size_t slot = hash & kSlotMask;
  while (index.First[slot] != 0) {
    if (index.Hash[slot] == hash && FoldedNamesEqual(NameOfRecord(state, index.First[slot]), name))
      return slot;
    slot = (slot + 1) & kSlotMask;
  }
  return slot;
}

// Empties `slot` and moves up the entries behind it that would no longer be found.
void FreeSlot(AuthorIndex& index, size_t slot) {
  size_t hole = slot;
  for (size_t next = (slot + 1) & kSlotMask; index.First[next] != 0;
       next = (next + 1) & kSlotMask) {
    const size_t home = index.Hash[next] & kSlotMask;
    const bool reachable =
        hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (reachable) continue;
    index.First[hole] = index.First[next];
    index.Hash[hole] = index.Hash[next];
    hole = next;
  }
  index.First[hole] = 0;
}

}  // namespace

uint32_t FoldedNameHash(std::string_view name) {
  const size_t size = name.size();
  // The folded words one after another into a chain of multiplies; a name of eight bytes
  // or more ends with its last eight, which may overlap the word before.
  uint64_t hash = 0x9E3779B97F4A7C15u * (size + 1);
  if (size < 8) {
    hash += FoldedWord(WordOf(name, 0, size)) * 0xFF51AFD7ED558CCDu;
  } else {
    size_t at = 0;
    for (; at + 8 < size; at += 8) {
      hash = (hash + FoldedWord(WordOf(name, at, 8))) * 0xC4CEB9FE1A85EC53u;
      hash ^= hash >> 29;
    }
    hash += FoldedWord(WordOf(name, size - 8, 8)) * 0xFF51AFD7ED558CCDu;
  }
  // Every bit of every word reaches the low bits, which pick the slot.
  hash ^= hash >> 32;
  hash *= 0xC4CEB9FE1A85EC53u;
  return static_cast<uint32_t>(hash >> 32);
}

bool FoldedNamesEqual(std::string_view a, std::string_view b) {
  const size_t size = a.size();
  if (size != b.size()) return false;
  if (size < 8) return FoldedWord(WordOf(a, 0, size)) == FoldedWord(WordOf(b, 0, size));
  for (size_t at = 0; at + 8 < size; at += 8) {
    if (FoldedWord(WordOf(a, at, 8)) != FoldedWord(WordOf(b, at, 8))) return false;
  }
  return FoldedWord(WordOf(a, size - 8, 8)) == FoldedWord(WordOf(b, size - 8, 8));
}

namespace {

// The first eight bytes of a name (fewer when it is shorter), folded: equal for names
// that fold to the same.
[[gnu::always_inline]] inline uint64_t KeyWordOf(std::string_view name) {
  return FoldedWord(WordOf(name, 0, std::min<size_t>(name.size(), 8)));
}

size_t SoughtSlot(uint64_t word, size_t size, size_t mask) {
  return static_cast<size_t>(((word + size) * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

// Whether a name of this first word and size is sought; otherwise the free slot where it
// would go.
bool IsSought(const AuthorIndex& index, uint64_t word, size_t size, size_t& slot) {
  const size_t mask = index.Sought.size() - 1;
  for (slot = SoughtSlot(word, size, mask); index.Sought[slot].Used; slot = (slot + 1) & mask) {
    const AuthorIndex::NameKey& key = index.Sought[slot];
    if (key.Word == word && key.Size == size) return true;
  }
  return false;
}

void EmptyIndex(AuthorIndex& index) {
  index.First.fill(0);
  index.Indexed.fill(false);
}

}  // namespace

void BuildAuthorIndex(AuthorIndex& index, const RunState& state) {
  EmptyIndex(index);
  const uint16_t count = CurrentAreaEntry(state).PosterCount;
  for (uint16_t number = 1; number <= count && number <= kPosterCapacity; ++number)
    AddAuthor(index, state, number);
}

void BuildAuthorIndexFor(AuthorIndex& index, const RunState& state,
                         std::span<const std::string_view> names) {
  size_t slots = 64;
  while (slots < 2 * names.size()) slots *= 2;
  index.Sought.assign(slots, AuthorIndex::NameKey{});
  for (const std::string_view name : names) {
    const uint64_t word = KeyWordOf(name);
    size_t slot = 0;
    if (!IsSought(index, word, name.size(), slot))
      index.Sought[slot] = {word, static_cast<uint16_t>(name.size()), true};
  }
  EmptyIndex(index);
  const uint16_t count = CurrentAreaEntry(state).PosterCount;
  for (uint16_t number = 1; number <= count && number <= kPosterCapacity; ++number) {
    const std::string_view name = NameOfRecord(state, number);
    size_t slot = 0;
    if (IsSought(index, KeyWordOf(name), name.size(), slot)) AddAuthor(index, state, number);
  }
}

uint16_t FindAuthor(const AuthorIndex& index, const RunState& state, std::string_view name,
                    uint32_t hash) {
  return index.First[SlotOf(index, state, name, hash)];
}

uint16_t FindAuthor(const AuthorIndex& index, const RunState& state, std::string_view name) {
  return FindAuthor(index, state, name, FoldedNameHash(name));
}

void AddAuthor(AuthorIndex& index, const RunState& state, uint16_t number) {
  AddAuthor(index, state, number, FoldedNameHash(NameOfRecord(state, number)));
}

void AddAuthor(AuthorIndex& index, const RunState& state, uint16_t number, uint32_t hash) {
  const std::string_view name = NameOfRecord(state, number);
  const size_t slot = SlotOf(index, state, name, hash);
  index.Next[number] = 0;
  index.RecordHash[number] = hash;
  index.Indexed[number] = true;
  if (index.First[slot] == 0) {
    index.First[slot] = number;
    index.Hash[slot] = hash;
    return;
  }
  uint16_t last = index.First[slot];
  while (index.Next[last] != 0) last = index.Next[last];
  index.Next[last] = number;
}

namespace {

// The slot of record `number` when it heads its name's chain, found by the record
// number alone (a record is in one slot at most); otherwise that of its name.
size_t SlotOfRecord(const AuthorIndex& index, const RunState& state, uint16_t number) {
  const uint32_t hash = index.RecordHash[number];
  for (size_t slot = hash & kSlotMask; index.First[slot] != 0; slot = (slot + 1) & kSlotMask)
    if (index.First[slot] == number) return slot;
  return SlotOf(index, state, NameOfRecord(state, number), hash);
}

}  // namespace

void RemoveAuthor(AuthorIndex& index, const RunState& state, uint16_t number) {
  if (!index.Indexed[number]) return;
  index.Indexed[number] = false;
  const size_t slot = SlotOfRecord(index, state, number);
  uint16_t first = index.First[slot];
  if (first == number) {
    // The name's next record takes the slot; its name folds to the same hash.
    if (index.Next[number] != 0) {
      index.First[slot] = index.Next[number];
    } else {
      FreeSlot(index, slot);
    }
  } else if (first != 0) {
    uint16_t before = first;
    while (index.Next[before] != 0 && index.Next[before] != number) before = index.Next[before];
    if (index.Next[before] == number) index.Next[before] = index.Next[number];
  }
  index.Next[number] = 0;
}

}  // namespace reporter
