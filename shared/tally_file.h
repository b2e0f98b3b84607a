// The per-area tally file: the area's period start (day number, signed 32-bit) followed
// by its poster records of 66 bytes each, in the order of the poster table.
// n = (size - 4) / 66. Its name is the data folder, "\", the area's file base name and
// ".DAT".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/poster_record.h"

namespace shared {

constexpr size_t kPeriodStartSize = 4;

// The area's name without "_", cut to 8 characters: names its tally and report files.
std::string FileBaseName(std::string_view areaName);
// DataPath + "\" + file base name + extension, joined as they stand.
std::string TallyFileName(std::string_view dataPath, std::string_view fileBaseName,
                          std::string_view extension);

// Whether a tally file of `size` bytes holds its period start and whole records only.
bool IsWholeTallyFile(size_t size);
// The period start at the front of a tally file of at least kPeriodStartSize bytes.
int32_t DecodePeriodStart(std::span<const uint8_t> file);
// Decodes the whole records of `records` (the bytes behind the period start) into
// `posters`, as many as both hold; returns how many. A piece shorter than a record at
// the end is left alone.
size_t DecodeTallyRecords(std::span<const uint8_t> records, std::span<PosterRecord> posters);
// The same into a table of its own, at most `limit` records.
std::vector<PosterRecord> DecodeTallyRecords(std::span<const uint8_t> records, size_t limit);

// The size of a tally file of `posterCount` records.
size_t TallyFileSize(size_t posterCount);
// Writes the period start and `posters` into `file`, which holds TallyFileSize bytes.
void EncodeTallyFile(int32_t periodStart, std::span<const PosterRecord> posters,
                     std::span<uint8_t> file);

}  // namespace shared
