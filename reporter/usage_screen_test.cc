/*
 * Runs the usage screen against the in-memory console and compares the rows, one cell's attribute
 * and the final cursor row.
 */
#include "reporter/usage_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"

namespace reporter {
namespace {

TEST(UsageScreenTest, ClearsInTheStartAttributeAndListsTheSwitches) {
  con::StartMemory();
  con::SetTextAttr(0x07);
  // Lands on row 1, which the screen leaves blank, so a missing clear would show up there.
  con::Write("left over");
  WriteUsageScreen();
  const std::vector<std::string> lines = {
      "",
      "Tavo Oskel's little Quillmar Hudson Messagebase Traffic report",
      "",
      "USAGE:",
      "",
      "KORVANEX     [switches] ",
      "",
      "   Switches:",
      "        /n        Begin new report period",
      "        /r        Write report.",
      "        /l        Local posters only.",
      "        /h        Display this screen.",
      "",
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    // Rows count from 1 and are padded to 80 columns; an expected line longer than 80 would wrap
    // the unsigned subtraction.
    EXPECT_EQ(con::RowText(row), lines[k] + std::string(80 - lines[k].size(), ' ')) << row;
  }
  EXPECT_EQ(con::CellAt(1, 1).Attr, 0x07);
  EXPECT_EQ(con::WhereY(), 14);
}

}  // namespace
}  // namespace reporter
