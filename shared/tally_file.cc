/*
 * Converts between poster tables and the bytes of a tally file, and builds the names such files go
 * by. The functions work on memory the caller supplies and share no state. Decoding takes the
 * period start from the front of the file and the records from a span already moved past it;
 * encoding fills one buffer the caller has sized with TallyFileSize.
 */
#include "shared/tally_file.h"

#include <algorithm>

#include "shared/coding.h"
#include "shared/configured_folders.h"

namespace shared {

std::string FileBaseName(std::string_view areaName) {
  std::string base;
  for (char c : areaName) {
    if (c == '_') continue;
    // Tested after the underscore skip, so underscores use up none of the 8 places.
    if (base.size() == 8) break;
    base += c;
  }
  return base;
}

std::string TallyFileName(std::string_view dataPath, std::string_view fileBaseName,
                          std::string_view extension) {
  std::string name = "\\";
  name.append(fileBaseName).append(extension);
  return FileInDirectory(dataPath, name);
}

bool IsWholeTallyFile(size_t size) {
  // The size test comes first because the unsigned subtraction would wrap below 4; 70 passes as 4
  // + 66.
  return size >= kPeriodStartSize && (size - kPeriodStartSize) % kPosterRecordSize == 0;
}

int32_t DecodePeriodStart(std::span<const uint8_t> file) { return ReadSigned32(file, 0); }

namespace {

// The bytes of record k of `records`, which holds at least k + 1 whole records.
std::span<const uint8_t, kPosterRecordSize> RecordBytesAt(std::span<const uint8_t> records,
                                                          size_t k) {
  return std::span<const uint8_t, kPosterRecordSize>(records.data() + k * kPosterRecordSize,
                                                     kPosterRecordSize);
}

}  // namespace

size_t DecodeTallyRecords(std::span<const uint8_t> records, std::span<PosterRecord> posters) {
  // Bounds both the reads and the writes: 197 bytes hold 2 whole records, so a table of 5 keeps
  // its last 3 entries unchanged.
  const size_t count = std::min(records.size() / kPosterRecordSize, posters.size());
  for (size_t k = 0; k < count; ++k) DecodePosterRecordInto(RecordBytesAt(records, k), posters[k]);
  return count;
}

std::vector<PosterRecord> DecodeTallyRecords(std::span<const uint8_t> records, size_t limit) {
  std::vector<PosterRecord> posters;
  const size_t count = std::min(records.size() / kPosterRecordSize, limit);
  posters.reserve(count);
  for (size_t k = 0; k < count; ++k)
    posters.push_back(DecodePosterRecord(RecordBytesAt(records, k)));
  return posters;
}

size_t TallyFileSize(size_t posterCount) {
  return kPeriodStartSize + posterCount * kPosterRecordSize;
}

void EncodeTallyFile(int32_t periodStart, std::span<const PosterRecord> posters,
                     std::span<uint8_t> file) {
  Write32(file, 0, static_cast<uint32_t>(periodStart));
  for (size_t k = 0; k < posters.size(); ++k) {
    EncodePosterRecord(
        posters[k],
        file.subspan(kPeriodStartSize + k * kPosterRecordSize).first<kPosterRecordSize>());
  }
}

}  // namespace shared
