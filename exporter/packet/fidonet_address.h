// Fidonet addresses: zone:net/node, with a point number behind a dot for a point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exporter {

struct FidoAddress {
  uint16_t Zone = 0;
  uint16_t Net = 0;
  uint16_t Node = 0;
  uint16_t Point = 0;
  bool operator==(const FidoAddress&) const = default;
};

// "2:280/100" or "2:280/100.5" (".0" is the node itself): a zone of 1 to 32767, a net of
// 1 to 32767, a node and a point of 0 to 32767, decimal digits only, nothing around them.
// Anything else is no address.
std::optional<FidoAddress> ParseFidoAddress(std::string_view text);

// "2:280/100", with ".5" behind it for a point.
std::string AddressText(const FidoAddress& address);
// "280/100": net and node, as SEEN-BY and PATH lines name a system.
std::string NetNodeText(const FidoAddress& address);

}  // namespace exporter
