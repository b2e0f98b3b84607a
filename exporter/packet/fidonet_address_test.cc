/*
 * Runs a table of address texts through the parser and, where one is accepted, back through the
 * formatter. Expected results are whole optionals, so a row states both that a text is refused
 * and, if not, all four numbers.
 */
#include "exporter/packet/fidonet_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace exporter {
namespace {

TEST(FidonetAddressTest, WholeAddressesOnly) {
  struct Case {
    const char* Text;
    std::optional<FidoAddress> Address;
    const char* Shown;  // AddressText of it
  };
  // The rows sit on both sides of the limits: 32767 passes and 32768 fails. The zone of twenty
  // nines exceeds even 64 bits, so a parser that let its value wrap could be caught there.
  const Case cases[] = {
      {"2:280/100", FidoAddress{2, 280, 100, 0}, "2:280/100"},
      {"2:280/100.0", FidoAddress{2, 280, 100, 0}, "2:280/100"},
      {"2:280/100.17", FidoAddress{2, 280, 100, 17}, "2:280/100.17"},
      {"1:1/0", FidoAddress{1, 1, 0, 0}, "1:1/0"},
      {"32767:32767/32767.32767", FidoAddress{32767, 32767, 32767, 32767},
       "32767:32767/32767.32767"},
      {"280/100", std::nullopt, ""},  // no zone
      {"2:280", std::nullopt, ""},
      {"0:280/100", std::nullopt, ""},  // zone 0
      {"2:0/100", std::nullopt, ""},    // net 0
      {"2:280/100.", std::nullopt, ""},
      {"2:280/100.1.2", std::nullopt, ""},
      {"2:280/100@fidonet", std::nullopt, ""},
      {" 2:280/100", std::nullopt, ""},
      {"2:280/100 ", std::nullopt, ""},
      {"2:280/-1", std::nullopt, ""},
      {"2:280/+1", std::nullopt, ""},
      {"2:32768/1", std::nullopt, ""},
      {"99999999999999999999:1/1", std::nullopt, ""},
      {"()", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseFidoAddress(c.Text);
    EXPECT_EQ(parsed, c.Address) << "'" << c.Text << "'";
    // Refused texts have nothing to format; their empty Shown is not compared.
    if (parsed) {
      EXPECT_EQ(AddressText(*parsed), c.Shown) << c.Text;
    }
  }
  // The point 5 must not appear here.
  EXPECT_EQ(NetNodeText({2, 280, 100, 5}), "280/100");
}

}  // namespace
}  // namespace exporter
