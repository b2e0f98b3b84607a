// The net address in a message's origin line, taken from its last one or two text blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reporter/message_text.h"

namespace reporter {

// " * Origin: ", compared exactly.
inline constexpr std::string_view kOriginMarker = " * Origin: ";

// Position (from 1) of the first occurrence of marker in text, or 0.
int FindMarker(std::string_view marker, std::string_view text);
// Removes '(', ')', '-', and every character with code 1 to 39 or 59 to 255.
std::string KeepAddressCharacters(std::string_view text);
// Appends to `out` the first `limit` characters of `text` that KeepAddressCharacters
// keeps; returns how many it appended.
size_t AppendAddressCharacters(std::string_view text, std::string& out, size_t limit);
// The text in which the address is sought: from the marker to the final block's
// next-to-last character when the final block holds the marker; otherwise the previous
// block's characters beyond the final block's length followed by the whole final block,
// when the marker lies there. False when neither holds the marker.
bool FindOriginText(std::string_view previousBlock, std::string_view finalBlock,
                    std::string& originText);
// The same text without a copy where it lies in the final block; the joined text goes
// into `joined`, which the result then views. Nothing when neither holds the marker.
std::optional<std::string_view> OriginTextIn(std::string_view previousBlock,
                                             std::string_view finalBlock, std::string& joined);
// The address of an origin text: what the last parentheses hold, cut before an '@',
// cleaned with KeepAddressCharacters.
std::string AddressFromOriginText(std::string_view originText);
// That part of an origin text before its cleaning.
std::string_view AddressPartOf(std::string_view originText);
// The address text of the last parentheses of the origin line found in the final block
// (or across the boundary with the previous block); empty when there is none.
std::string OriginAddressFromBlocks(std::string_view previousBlock, std::string_view finalBlock);
// Reads the message's last block (and the one before it) and extracts the address.
// A message with BlockCount 0 has no text, so no origin line.
std::string ExtractOriginAddress(MessageText& text, uint16_t firstBlock, uint16_t blockCount);

}  // namespace reporter
