// Origin line address extraction. Only the message's last one or two blocks are looked
// at, so an origin line further up in a long message is never found.
#include "reporter/origin_address.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace reporter {
namespace {

// A block's text never holds more; longer input is cut as a string[255] would cut it.
constexpr size_t kBlockTextLength = 255;

std::string_view AsBlockText(std::string_view text) {
  return text.substr(0, std::min(text.size(), kBlockTextLength));
}

// Characters `first` to `last` (from 1, both included) of text; none when last < first.
std::string_view Characters(std::string_view text, size_t first, size_t last) {
  if (first == 0 || last < first || first > text.size()) return {};
  return text.substr(first - 1, std::min(last, text.size()) - first + 1);
}

// Position (from 1) of the last `c` in text, or 0.
size_t LastPosition(std::string_view text, char c) {
  if (text.empty()) return 0;  // an empty view may hold no pointer at all
  const void* found = memrchr(text.data(), c, text.size());
  return found == nullptr ? 0
                          : static_cast<size_t>(static_cast<const char*>(found) - text.data()) + 1;
}

}  // namespace

// The search goes by the marker's second character (the '*' of the origin marker, rare
// in text, where its first is a blank): the occurrences of that character come in the
// order of the occurrences of the marker.
int FindMarker(std::string_view marker, std::string_view text) {
  if (marker.empty()) return 0;
  if (marker.size() < 2 || text.size() < marker.size()) {
    size_t found = text.find(marker);
    return found == std::string_view::npos ? 0 : static_cast<int>(found + 1);
  }
  for (size_t at = text.find(marker[1], 1); at != std::string_view::npos;
       at = text.find(marker[1], at + 1)) {
    if (text.compare(at - 1, marker.size(), marker) == 0) return static_cast<int>(at);
  }
  return 0;
}

namespace {

// The characters an address keeps: none of '(', ')', '-', 1 to 39 and 59 to 255.
constexpr std::array<bool, 256> kKeptInAddress = [] {
  std::array<bool, 256> kept{};
  for (size_t code = 0; code < kept.size(); ++code)
    kept[code] =
        (code == 0 || (code >= 40 && code <= 58)) && code != '(' && code != ')' && code != '-';
  return kept;
}();

}  // namespace

namespace {

// Copies the characters of `text` an address keeps to `at`, up to `end`; returns where
// the copy ends.
char* CopyKept(std::string_view text, char* at, char* const end) {
  // Each character is stored and kept by moving on past it, without a branch on it.
  for (size_t k = 0; k < text.size() && at != end; ++k) {
    *at = text[k];
    at += kKeptInAddress[static_cast<unsigned char>(text[k])];
  }
  return at;
}

}  // namespace

size_t AppendAddressCharacters(std::string_view text, std::string& out, size_t limit) {
  // An address of a string[25] or so is gathered on the stack and appended once.
  std::array<char, 32> kept;
  if (limit <= kept.size()) {
    const size_t size =
        static_cast<size_t>(CopyKept(text, kept.data(), kept.data() + limit) - kept.data());
    out.append(kept.data(), size);
    return size;
  }
  const size_t start = out.size();
  out.resize(start + std::min(text.size(), limit));
  const char* const end = CopyKept(text, out.data() + start, out.data() + out.size());
  const size_t size = static_cast<size_t>(end - (out.data() + start));
  out.resize(start + size);
  return size;
}

std::string KeepAddressCharacters(std::string_view text) {
  std::string kept;
  AppendAddressCharacters(text, kept, text.size());
  return kept;
}

std::optional<std::string_view> OriginTextIn(std::string_view previousBlock,
                                             std::string_view finalBlock, std::string& joined) {
  std::string_view previous = AsBlockText(previousBlock);
  std::string_view last = AsBlockText(finalBlock);
  size_t lf = last.size();
  size_t p = static_cast<size_t>(FindMarker(kOriginMarker, last));
  // The block's last character (as a rule the line's CR) is left out.
  if (p > 0) return Characters(last, p, lf - 1);
  // The marker may start in the previous block and run into the final one. Only the
  // previous block's characters beyond the final block's length are joined, so the
  // text searched is as long as the longer of the two blocks.
  joined.assign(Characters(previous, lf + 1, previous.size()));
  joined.append(last);
  if (FindMarker(kOriginMarker, joined) > 0) return std::string_view(joined);
  return std::nullopt;
}

bool FindOriginText(std::string_view previousBlock, std::string_view finalBlock,
                    std::string& originText) {
  const std::optional<std::string_view> found = OriginTextIn(previousBlock, finalBlock, originText);
  if (!found) {
    originText.clear();
    return false;
  }
  if (found->data() != originText.data()) originText.assign(*found);
  return true;
}

std::string_view AddressPartOf(std::string_view originText) {
  size_t a = LastPosition(originText, '(');
  size_t b = LastPosition(originText, ')');
  std::string_view address;
  if (a == 0 && b > 0) {
    address = Characters(originText, 1, b);
  } else if (a > 0 && b > a) {
    address = Characters(originText, a + 1, b);  // the ')' goes with the cleaning
  } else if (a > 0) {
    address = Characters(originText, a + 1, originText.size());  // never closed
  }
  // "(2:280/100@fidonet)": the domain goes; an '@' in front is cleaned away later.
  size_t at = address.find('@');
  if (at != std::string_view::npos && at >= 1) address = address.substr(0, at);
  return address;
}

std::string AddressFromOriginText(std::string_view originText) {
  return KeepAddressCharacters(AddressPartOf(originText));
}

std::string OriginAddressFromBlocks(std::string_view previousBlock, std::string_view finalBlock) {
  std::string originText;
  if (!FindOriginText(previousBlock, finalBlock, originText)) return {};
  return AddressFromOriginText(originText);
}

std::string ExtractOriginAddress(MessageText& text, uint16_t firstBlock, uint16_t blockCount) {
  if (blockCount == 0) return {};
  // Block numbers are words: a damaged header wraps past 65535 rather than reaching
  // beyond it.
  uint16_t lastBlock = static_cast<uint16_t>(firstBlock + blockCount - 1);
  shared::TextBlock previous;
  shared::TextBlock finalBlock;
  if (blockCount >= 2) {
    ReadTextBlockPair(text, static_cast<uint16_t>(lastBlock - 1), previous, finalBlock);
  } else {
    finalBlock = ReadTextBlock(text, lastBlock);
  }
  return OriginAddressFromBlocks(previous.Text.Text(), finalBlock.Text.Text());
}

}  // namespace reporter
