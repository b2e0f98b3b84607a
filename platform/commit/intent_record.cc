// The bytes of the intent record: encoding, checked decoding and salvage of a torn one.
#include "platform/commit/intent_record.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/host/host_paths.h"

namespace dos {

namespace {

// Turns a list of file replacements into one checksummed block of bytes and back. Encoding writes
// a twelve-byte header, the entries and a closing CRC. Decoding checks the magic, the length, the
// checksum, the count and the paths, and gives the whole record or nothing. Salvage shares the
// magic test and the entry reader but ignores the stored count, length and checksum, so it returns
// what stands whole at the front. Both filter by the same path test, and no state is kept between
// calls.
constexpr std::array<uint8_t, 4> kMagic = {'K', 'V', 'X', 'J'};
// The earlier layout, whose entries carry no length and CRC of their content.
constexpr std::array<uint8_t, 4> kUnprovenMagic = {'K', 'V', 'X', 'I'};
constexpr size_t kCountOffset = 4;
constexpr size_t kLengthOffset = 8;
constexpr size_t kEntriesOffset = 12;
constexpr size_t kChecksumSize = 4;
// 12 + 4 = 16 bytes, the size of a record with no entries and so the least that a whole one can
// have.
constexpr size_t kFrameSize = kEntriesOffset + kChecksumSize;
constexpr size_t kPathLengthSize = 2;
constexpr size_t kContentLengthSize = 8;
constexpr size_t kContentCrcSize = 4;
constexpr size_t kProofSize = kContentLengthSize + kContentCrcSize;
// The smallest entry: two one-byte paths with their lengths (and the proof).
constexpr size_t kSmallestEntry = 2 * (kPathLengthSize + 1);

// Runs each byte value through eight single-bit steps, low bit first, so that ExtendCrc32 needs
// one lookup per byte.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

void Put16(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutLittle(std::vector<uint8_t>& out, uint64_t value, size_t size) {
  for (size_t k = 0; k < size; ++k) out.push_back(static_cast<uint8_t>((value >> (8 * k)) & 0xFF));
}

// Checks no bounds: ReadProof makes sure that all twelve bytes are there before it calls this.
uint64_t GetLittle(std::span<const uint8_t> bytes, size_t offset, size_t size) {
  uint64_t value = 0;
  for (size_t k = 0; k < size; ++k) value |= static_cast<uint64_t>(bytes[offset + k]) << (8 * k);
  return value;
}

// Overwrites four bytes that must already exist, where PutLittle appends.
void Set32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  for (size_t k = 0; k < 4; ++k) out[offset + k] = static_cast<uint8_t>((value >> (8 * k)) & 0xFF);
}

uint32_t Get32(std::span<const uint8_t> bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k) value |= static_cast<uint32_t>(bytes[offset + k]) << (8 * k);
  return value;
}

// Reads one length-prefixed path at `offset` within `bytes`; false when it runs past the
// end, is empty or holds a NUL byte.
bool ReadPath(std::span<const uint8_t> bytes, size_t& offset, std::string& path) {
  // The offset never passes the size, so the subtraction can't wrap; comparing what remains also
  // avoids an overflow in offset + length.
  if (bytes.size() - offset < kPathLengthSize) return false;
  // Low byte first: 2C 01 reads as 0x2C + 0x100 = 300.
  size_t length = static_cast<size_t>(bytes[offset]) | static_cast<size_t>(bytes[offset + 1]) << 8;
  offset += kPathLengthSize;
  if (length == 0 || bytes.size() - offset < length) return false;
  path.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
  offset += length;
  return path.find('\0') == std::string::npos;
}

// Reads the length and CRC of an entry's content at `offset`; false when they run past
// the end.
bool ReadProof(std::span<const uint8_t> bytes, size_t& offset, IntentEntry& entry) {
  if (bytes.size() - offset < kProofSize) return false;
  entry.Length = GetLittle(bytes, offset, kContentLengthSize);
  entry.Crc = static_cast<uint32_t>(GetLittle(bytes, offset + kContentLengthSize, kContentCrcSize));
  offset += kProofSize;
  return true;
}

// Reads whole entries from `entries` until `count` are read or one is not whole.
std::vector<IntentEntry> ReadEntries(std::span<const uint8_t> entries, uint32_t count, bool proven,
                                     size_t& used) {
  std::vector<IntentEntry> result;
  used = 0;
  while (result.size() < count) {
    // Reads ahead on a copy: `used` moves only once the entry is whole, so after a break it still
    // marks the end of the last whole one.
    size_t offset = used;
    IntentEntry entry;
    if (!ReadPath(entries, offset, entry.TempPath) ||
        !ReadPath(entries, offset, entry.TargetPath) ||
        (proven && !ReadProof(entries, offset, entry)))
      break;
    result.push_back(std::move(entry));
    used = offset;
  }
  return result;
}

// A replacement renames a temporary file of the suite beside its target, nothing else.
bool IsReplacementPair(const IntentEntry& entry) {
  // The name test matters to salvage, whose temporary paths are meant for removal: without it a
  // damaged path could name some other file.
  return internal::IsTempName(internal::BaseNameOf(entry.TempPath)) &&
         internal::FolderOf(entry.TempPath) == internal::FolderOf(entry.TargetPath) &&
         !internal::IsTempName(internal::BaseNameOf(entry.TargetPath));
}

enum class Layout { None, Proven, Unproven };

Layout LayoutOf(std::span<const uint8_t> bytes) {
  // std::equal reads four bytes from the start, so shorter input has to leave first.
  if (bytes.size() < kMagic.size()) return Layout::None;
  if (std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return Layout::Proven;
  if (std::equal(kUnprovenMagic.begin(), kUnprovenMagic.end(), bytes.begin()))
    return Layout::Unproven;
  return Layout::None;
}

}  // namespace

uint32_t ExtendCrc32(uint32_t crc, std::span<const uint8_t> more) {
  // Undoes the closing inversion of the call before, so that a CRC can be carried on: extending
  // the CRC of "1234" by "56789" gives that of "123456789". A `crc` of 0 becomes all ones, the
  // usual start value, which is why Crc32 passes 0.
  crc ^= 0xFFFFFFFFu;
  for (uint8_t byte : more) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

uint32_t Crc32(std::span<const uint8_t> bytes) { return ExtendCrc32(0, bytes); }

std::vector<uint8_t> EncodeIntentRecord(const IntentRecord& record) {
  // Holds the header's place with zeros; the count and length are filled in once the entries are
  // written.
  std::vector<uint8_t> out(kEntriesOffset, 0);
  const auto& magic = record.Proven ? kMagic : kUnprovenMagic;
  std::copy(magic.begin(), magic.end(), out.begin());
  for (const IntentEntry& entry : record.Entries) {
    for (const std::string* path : {&entry.TempPath, &entry.TargetPath}) {
      Put16(out, path->size());
      for (char c : *path) out.push_back(static_cast<uint8_t>(c));
    }
    if (!record.Proven) continue;
    PutLittle(out, entry.Length, kContentLengthSize);
    PutLittle(out, entry.Crc, kContentCrcSize);
  }
  Set32(out, kCountOffset, static_cast<uint32_t>(record.Entries.size()));
  Set32(out, kLengthOffset, static_cast<uint32_t>(out.size() - kEntriesOffset));
  // Covers the header too, so the count and length must be set before this, and it is taken before
  // the resize so that its own four bytes stay out.
  const uint32_t crc = Crc32(out);
  out.resize(out.size() + kChecksumSize);
  Set32(out, out.size() - kChecksumSize, crc);
  return out;
}

std::optional<IntentRecord> DecodeIntentRecord(std::span<const uint8_t> bytes) {
  const Layout layout = LayoutOf(bytes);
  if (bytes.size() < kFrameSize || layout == Layout::None) return std::nullopt;
  const uint32_t count = Get32(bytes, kCountOffset);
  const uint32_t length = Get32(bytes, kLengthOffset);
  // With the frame size checked above this can't wrap, and equality puts the checksum's offset
  // inside the bytes.
  if (length != bytes.size() - kFrameSize) return std::nullopt;
  const size_t checked = kEntriesOffset + length;
  if (Crc32(bytes.first(checked)) != Get32(bytes, checked)) return std::nullopt;
  // Refuses an impossible count before reading any entry: 60 bytes hold at most ten entries of six
  // bytes. Proven entries are larger still, so no real record fails here.
  if (count > length / kSmallestEntry) return std::nullopt;
  size_t used = 0;
  IntentRecord record;
  record.Proven = layout == Layout::Proven;
  record.Entries =
      ReadEntries(bytes.subspan(kEntriesOffset, length), count, layout == Layout::Proven, used);
  // Both halves are needed: a count too high ends with too few entries, while a count too low
  // reads them all but leaves bytes over.
  if (record.Entries.size() != count || used != length) return std::nullopt;
  for (const IntentEntry& entry : record.Entries)
    if (!IsReplacementPair(entry)) return std::nullopt;
  return record;
}

std::vector<IntentEntry> SalvageIntentEntries(std::span<const uint8_t> bytes) {
  const Layout layout = LayoutOf(bytes);
  // Asks only for the header, not the full 16 bytes, since a torn record may have lost its
  // checksum.
  if (bytes.size() < kEntriesOffset || layout == Layout::None) return {};
  std::span<const uint8_t> entries = bytes.subspan(kEntriesOffset);
  // The count may be torn away or damaged; the entries themselves bound what is read.
  const uint32_t bound = static_cast<uint32_t>(entries.size() / kSmallestEntry);
  size_t used = 0;
  // In an untorn record the span also takes in the closing CRC; its four bytes are fewer than the
  // smallest entry's six, so they can't pass for an entry.
  std::vector<IntentEntry> salvaged = ReadEntries(entries, bound, layout == Layout::Proven, used);
  // Drops a bad pair by itself and keeps those after it, where decoding would refuse the whole
  // record.
  std::erase_if(salvaged, [](const IntentEntry& entry) { return !IsReplacementPair(entry); });
  return salvaged;
}

}  // namespace dos
