#include "reporter/local_address.h"

#include <gtest/gtest.h>

#include <string>

namespace reporter {
namespace {

TEST(ParseLocalAddressTest, NetAndNodeFromTheConfiguredAddress) {
  struct Case {
    std::string NetAddress;
    int16_t Net, Node;
  };
  const Case cases[] = {
      {"2:280/100", 280, 100},
      {"(2:280/100)", 280, 100},
      {"2:280/100@fidonet", 280, 100},
      {"2:280/100 @ FidoNet", 280, 100},
      {"()", 0, 0},
      {"", 0, 0},
      {"1:234/56.7", 234, 0},  // the point makes the node text no number
      {"234/56", 56, 234},     // no zone: the third token starts over
      {"2:280", 280, 2},
      {"2:+280/+100", 280, 100},
      {"2:-280/100", 280, 100},    // '-' is dropped before the number is read
      {"2:2 80/1,0", 280, 0},      // blanks dropped; a comma is no digit
      {"2:280/70000", 280, 4464},  // 70000 keeps its low 16 bits...
      {"2:280/65535", 280, -1},    // ...and is compared bit for bit
      {"2::/100", 0, 0},           // empty net and node texts
      {"2:280/+", 280, 0},
      {std::string("2:28\x00"
                   "0/100",
                   10),
       0, 100},
  };
  for (const Case& c : cases) {
    const LocalAddress local = ParseLocalAddress(c.NetAddress);
    EXPECT_EQ(local.LocalNet, c.Net) << "[" << c.NetAddress << "]";
    EXPECT_EQ(local.LocalNode, c.Node) << "[" << c.NetAddress << "]";
  }
}

}  // namespace
}  // namespace reporter
