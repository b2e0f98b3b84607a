// The intent record: how a run makes all of its replaced files visible together.
//
// A run that replaces several files (tally files, korvan.num, reports, SUMMARY.RPT,
// korvanex.cfg) first flushes every new file to the disk, then writes korvan.int in the
// working folder naming each replacement, flushes it, and only then renames the new
// files into place. Once korvan.int is whole the new state is decided: whoever starts
// next finishes the renames that had not happened. A korvan.int that is not whole was
// never acted on, so the old state stands and its temporary files are removed.
//
// Layout of korvan.int (integers little-endian):
//
//   offset   bytes  field
//        0       4  magic "KVXJ"
//        4       4  entry count n
//        8       4  length L of the entries that follow
//       12       L  n entries: 2 bytes length, the temporary path; 2 bytes length, the
//                   target path (host paths, relative to the working folder or absolute);
//                   8 bytes the length of the new content; 4 bytes its CRC-32
//   12 + L       4  CRC-32 of bytes 0 to 11 + L
//
// The file is exactly 16 + L bytes long; anything else is a torn record. A record of the
// earlier layout (magic "KVXI", entries without length and CRC) is still read: its
// entries prove nothing of their content.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/stop/dos_errors.h"

namespace dos {

// The intent record's name in the working folder.
inline constexpr const char* kIntentRecordName = "korvan.int";

struct IntentEntry {
  std::string TempPath;    // the new content, flushed to the disk
  std::string TargetPath;  // the name it replaces or creates
  uint64_t Length = 0;     // of the new content
  uint32_t Crc = 0;        // CRC-32 of the new content
  bool operator==(const IntentEntry&) const = default;
};

struct IntentRecord {
  std::vector<IntentEntry> Entries;
  bool Proven = true;  // false for a record of the earlier layout: no length, no CRC
  bool operator==(const IntentRecord&) const = default;
};

// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320).
uint32_t Crc32(std::span<const uint8_t> bytes);
// The CRC-32 of the bytes whose CRC-32 is `crc` followed by `more`.
uint32_t ExtendCrc32(uint32_t crc, std::span<const uint8_t> more);

std::vector<uint8_t> EncodeIntentRecord(const IntentRecord& record);
// The record, or nullopt for anything that is not exactly a whole record: a short or long
// file, another magic, a wrong checksum, an entry running past its end, an empty path or
// one holding a NUL byte, an entry that is not a temporary file of the suite (".kvx~")
// beside its target. Safe on any bytes.
std::optional<IntentRecord> DecodeIntentRecord(std::span<const uint8_t> bytes);
// The entries that stand whole at the front of a torn record (its magic intact), so that
// their temporary files can be removed; nothing is trusted beyond them. Safe on any bytes.
std::vector<IntentEntry> SalvageIntentEntries(std::span<const uint8_t> bytes);

}  // namespace dos
