/*
 * Converts between address text and four 16-bit numbers. Parsing works left to right on one view
 * that shrinks as TakeNumber takes each number off its front, so the calls must stay in the order
 * zone, net, node, point. The way back builds on NetNodeText and leaves out a point of 0, so
 * "2:280/100.0" comes back as "2:280/100".
 */
#include "exporter/packet/fidonet_address.h"

namespace exporter {
namespace {

constexpr uint32_t kLargestNumber = 32767;

// Reads decimal digits up to `stop` (or the end when `stop` is 0); at least one digit,
// at most kLargestNumber. Moves `text` past the digits and the stop character.
std::optional<uint16_t> TakeNumber(std::string_view& text, char stop) {
  size_t at = 0;
  uint32_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + static_cast<uint32_t>(text[at] - '0');
    // Tested after each digit, so the value can reach at most 32767 * 10 + 9 = 327679 and cannot
    // wrap, however long the run of digits.
    if (value > kLargestNumber) return std::nullopt;
    ++at;
  }
  if (at == 0) return std::nullopt;
  if (stop != 0) {
    if (at == text.size() || text[at] != stop) return std::nullopt;
    ++at;
  } else if (at != text.size()) {
    return std::nullopt;
  }
  text.remove_prefix(at);
  return static_cast<uint16_t>(value);
}

}  // namespace

std::optional<FidoAddress> ParseFidoAddress(std::string_view text) {
  FidoAddress address;
  const auto zone = TakeNumber(text, ':');
  const auto net = zone ? TakeNumber(text, '/') : std::nullopt;
  // A failed zone leaves the net empty too, so testing the net first makes both safe to read.
  if (!net || *zone == 0 || *net == 0) return std::nullopt;
  const bool hasPoint = text.find('.') != std::string_view::npos;
  // With a dot, the node must end at it and the point must run to the end, so "100.1.2" fails at
  // its second dot.
  const auto node = TakeNumber(text, hasPoint ? '.' : 0);
  const auto point = node && hasPoint ? TakeNumber(text, 0) : std::optional<uint16_t>(0);
  if (!node || !point) return std::nullopt;
  address.Zone = *zone;
  address.Net = *net;
  address.Node = *node;
  address.Point = *point;
  return address;
}

std::string AddressText(const FidoAddress& address) {
  std::string text = std::to_string(address.Zone) + ":" + NetNodeText(address);
  if (address.Point != 0) text += "." + std::to_string(address.Point);
  return text;
}

std::string NetNodeText(const FidoAddress& address) {
  return std::to_string(address.Net) + "/" + std::to_string(address.Node);
}

}  // namespace exporter
