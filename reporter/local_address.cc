#include "reporter/local_address.h"

#include <string>

#include "reporter/origin_address.h"
#include "shared/text_layout.h"

namespace reporter {

int16_t AddressNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0;
  uint16_t value = 0;  // the low 16 bits of the number, however long it is
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
  }
  return static_cast<int16_t>(value);
}

LocalAddress ParseLocalAddress(std::string_view netAddress) {
  int position = 1;
  shared::NextToken(netAddress, ":/", position);  // the zone plays no part
  const std::string netText = shared::NextToken(netAddress, ":/", position);
  const std::string nodeText = shared::NextToken(netAddress, ":/", position);
  LocalAddress local;
  local.LocalNet = AddressNumber(KeepAddressCharacters(netText));
  local.LocalNode = AddressNumber(KeepAddressCharacters(nodeText));
  return local;
}

}  // namespace reporter
