// The board's own net and node, taken from the configuration's NetAddress for the
// local-posters filter.
#pragma once

#include <cstdint>
#include <string_view>

namespace reporter {

struct LocalAddress {
  int16_t LocalNet = 0;
  int16_t LocalNode = 0;
};

// The second and third tokens of the address at ':' and '/' ("2:280/100" gives 280 and
// 100), each cleaned down to address characters and read as a decimal number with an
// optional "+"; anything that is no such number gives 0. A text without a zone shifts
// the tokens: the third restarts at the beginning, so "234/56" gives net 56, node 234.
LocalAddress ParseLocalAddress(std::string_view netAddress);

// A cleaned net or node text as a number: optional "+", then digits; only the low 16
// bits are kept. Empty, "+" alone, or any other character gives 0.
int16_t AddressNumber(std::string_view text);

}  // namespace reporter
