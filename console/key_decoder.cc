#include "console/key_decoder.h"

#include "shared/cp437_glyphs.h"

namespace con {
namespace {

constexpr uint8_t kEsc = 27;
constexpr size_t kLongestSequence = 32;  // a longer escape sequence is dropped

uint8_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// The final byte of ESC O x, and of ESC [ x with no number: arrows, Home and End.
int ScanOfSs3(uint8_t final) {
  switch (final) {
    case 'A':
      return kScanUp;
    case 'B':
      return kScanDown;
    case 'C':
      return kScanRight;
    case 'D':
      return kScanLeft;
    case 'H':
      return kScanHome;
    case 'F':
      return kScanEnd;
    default:
      return 0;
  }
}

// The key of a CSI sequence "ESC [ params final"; 0 when it names none we use.
int ScanOfCsi(std::string_view params, uint8_t final) {
  int first = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    first = first * 10 + (c - '0');
    if (first > 1000) return 0;
  }
  if (final != '~') return ScanOfSs3(final);
  switch (first) {
    case 1:
    case 7:
      return kScanHome;
    case 2:
      return kScanIns;
    case 3:
      return kScanDel;
    case 4:
    case 8:
      return kScanEnd;
    case 5:
      return kScanPgUp;
    case 6:
      return kScanPgDn;
    case 21:
      return kScanF10;
    default:
      return 0;
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) { Buffer.append(bytes); }

void KeyDecoder::PushExtended(int scan) {
  Keys.push_back(0);
  Keys.push_back(scan);
}

bool KeyDecoder::Decode(bool final) {
  while (!Buffer.empty()) {
    size_t used = DecodeOne(final);
    if (used == 0) return true;
    Buffer.erase(0, used);
  }
  return false;
}

size_t KeyDecoder::DecodeOne(bool final) {
  if (SkippingSequence) {
    if (size_t used = SkipRunaway(); used != 0) return used;
  }
  uint8_t b = At(Buffer, 0);
  bool afterCr = AfterCr;
  AfterCr = false;
  if (b == kEsc) return DecodeEscape(final);
  if (b >= 0x80) return DecodeUtf8(final);
  switch (b) {
    case 0:
      return 1;  // no key of its own
    case 0x7F:
    case 0x08:
      Keys.push_back(8);
      return 1;
    case '\r':
      AfterCr = true;
      Keys.push_back(13);
      return 1;
    case '\n':
      if (!afterCr) Keys.push_back(13);
      return 1;
    default:
      Keys.push_back(b);
      return 1;
  }
}

size_t KeyDecoder::DecodeEscape(bool final) {
  if (Buffer.size() < 2) {
    if (!final) return 0;
    Keys.push_back(kEsc);
    return 1;
  }
  uint8_t second = At(Buffer, 1);
  if (second == '[') return DecodeCsi(final);
  if (second == 'O') {
    if (Buffer.size() < 3) {
      if (!final) return 0;
      Keys.push_back(kEsc);
      return 1;
    }
    if (int scan = ScanOfSs3(At(Buffer, 2)); scan != 0) PushExtended(scan);
    return 3;
  }
  Keys.push_back(kEsc);  // Esc followed by an ordinary key: two keys
  return 1;
}

size_t KeyDecoder::DecodeCsi(bool final) {
  size_t i = 2;
  while (i < Buffer.size() && At(Buffer, i) >= 0x30 && At(Buffer, i) <= 0x3F) ++i;
  while (i < Buffer.size() && At(Buffer, i) >= 0x20 && At(Buffer, i) <= 0x2F) ++i;
  if (i >= kLongestSequence) {
    // A runaway sequence: dropped, up to and including its final byte even when that
    // comes in a later read, so that none of it arrives as typed keys.
    SkippingSequence = true;
    return i;
  }
  if (i >= Buffer.size()) {
    if (!final) return 0;
    Keys.push_back(kEsc);
    return 1;
  }
  uint8_t last = At(Buffer, i);
  if (last < 0x40 || last > 0x7E) return i;  // broken off by a stray byte: dropped
  if (last == '[' && i == 2) {
    // The Linux console's function keys: "ESC [ [ letter".
    if (Buffer.size() < 4) {
      if (!final) return 0;
      Keys.push_back(kEsc);
      return 1;
    }
    return 4;
  }
  std::string_view params(Buffer.data() + 2, i - 2);
  if (int scan = ScanOfCsi(params, last); scan != 0) PushExtended(scan);
  return i + 1;
}

// Drops parameter and intermediate bytes of a runaway sequence and its final byte;
// returns the bytes dropped (0 when the sequence has ended and decoding goes on).
size_t KeyDecoder::SkipRunaway() {
  size_t i = 0;
  while (i < Buffer.size() && At(Buffer, i) >= 0x20 && At(Buffer, i) <= 0x3F) ++i;
  if (i < Buffer.size()) {
    SkippingSequence = false;
    if (At(Buffer, i) >= 0x40 && At(Buffer, i) <= 0x7E) ++i;
  }
  return i;
}

size_t KeyDecoder::DecodeUtf8(bool final) {
  uint8_t lead = At(Buffer, 0);
  size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead >= 0xF8) {
    Keys.push_back(lead);  // not UTF-8: the byte as it came
    return 1;
  }
  char32_t cp = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= Buffer.size()) {
      if (!final) return 0;
      Keys.push_back(lead);
      return 1;
    }
    uint8_t next = At(Buffer, i);
    if ((next & 0xC0) != 0x80) {
      Keys.push_back(lead);
      return 1;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  if (uint8_t byte = cp437::Cp437FromCodePoint(cp); byte != 0) Keys.push_back(byte);
  return length;  // a character the code page lacks is dropped
}

}  // namespace con
