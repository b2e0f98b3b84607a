// The authors of the current area's poster records, by name without regard to case: a
// flat table of fixed size, owned by the run state and refilled for every area, so that
// finding an author costs no allocation.
//
// A name normally has one record; a tally file may bring two that differ only in case,
// and a message of that author is then credited to each of them, in ascending record
// numbers. The slots hold the first record of each name; the others follow it in a
// chain of record numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace reporter {

struct RunState;

constexpr size_t kAuthorSlots = 2048;  // a power of two, twice the poster table

struct AuthorIndex {
  std::array<uint16_t, kAuthorSlots> First{};  // record number from 1; 0 for a free slot
  std::array<uint32_t, kAuthorSlots> Hash{};   // of the slot's name, compared first
  std::array<uint16_t, 1025> Next{};           // by record number: the next of its name
  std::array<uint32_t, 1025> RecordHash{};     //   the hash of its name as it joined,
  std::array<bool, 1025> Indexed{};            //   and whether it is in the index
  // What BuildAuthorIndexFor looks for: the first eight bytes (folded) and the length of
  // each name, in a table of open addressing; kept for the next area.
  struct NameKey {
    uint64_t Word = 0;
    uint16_t Size = 0;
    bool Used = false;
  };
  std::vector<NameKey> Sought;
};

// The hash of a name folded to capitals (a to z), as the index compares names.
uint32_t FoldedNameHash(std::string_view name);
// True when the names are equal once folded to capitals.
bool FoldedNamesEqual(std::string_view a, std::string_view b);

// Refills the index with records 1 to the current area's poster count.
void BuildAuthorIndex(AuthorIndex& index, const RunState& state);
// The same for a scan that looks up only `names` (and adds records of them): only the
// records whose names may equal one of them join, those whose first eight bytes (folded) and
// length are those of one of `names`. Every record of such a name joins, so what
// the index answers for these names is what the whole index answers.
void BuildAuthorIndexFor(AuthorIndex& index, const RunState& state,
                         std::span<const std::string_view> names);
// The first record number of `name`, or 0 when no record has it; `hash` is its
// FoldedNameHash.
uint16_t FindAuthor(const AuthorIndex& index, const RunState& state, std::string_view name,
                    uint32_t hash);
uint16_t FindAuthor(const AuthorIndex& index, const RunState& state, std::string_view name);
// The record after `number` with the same name, or 0.
inline uint16_t NextOfName(const AuthorIndex& index, uint16_t number) { return index.Next[number]; }
// Record `number`, which holds its name already and is the highest-numbered record of
// that name, joins the index; `hash` is the FoldedNameHash of its name.
void AddAuthor(AuthorIndex& index, const RunState& state, uint16_t number, uint32_t hash);
void AddAuthor(AuthorIndex& index, const RunState& state, uint16_t number);
// Record `number`, the highest-numbered record of its name, leaves the index (when it is
// in it) before its name changes.
void RemoveAuthor(AuthorIndex& index, const RunState& state, uint16_t number);

}  // namespace reporter
