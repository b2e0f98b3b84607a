#include "reporter/run_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/console_testing.h"
#include "reporter/tables.h"
#include "shared/config_record.h"
#include "tests/fixture_writer/fixture_writer.h"

namespace reporter {
namespace {

std::string Padded(std::string text) { return text + std::string(80 - text.size(), ' '); }

TEST(RunDriverScreenTest, StartUpVersionAndFarewellRowsAndAttributes) {
  con::StartMemory();
  con::SetTextAttr(0x07);
  RunState state;
  InitialiseRun(state);
  EXPECT_EQ(state.SavedTextAttr, 0x07);
  EXPECT_EQ(state.Posters.size(), static_cast<size_t>(kPosterCapacity));
  state.Config = fixture::TestConfig();
  ShowStartupScreen();
  EXPECT_EQ(con::RowText(6), Padded("Quillmar's Little Hudson Messagebase Traffic Report"));
  EXPECT_EQ(con::CellAt(1, 6).Attr, kNormalAttr);
  EXPECT_EQ(con::CellAt(80, 25).Attr, kNormalAttr);  // cleared in attribute 31
  EXPECT_EQ(con::CellAt(5, 1).Char, '0');            // the status header is drawn
  ShowVersionLine(state);
  EXPECT_EQ(con::RowText(8), Padded("Version 1.40, Fri, Jul  3, 1992"));
  EXPECT_EQ(con::CellAt(1, 8).Attr, kVersionAttr);
  EXPECT_EQ(con::WhereY(), 11);
  EXPECT_EQ(con::TextAttr(), kNormalAttr);
  state.StartTime = -100000;  // so that any clock reading gives some elapsed time
  ShowFarewell(state);
  EXPECT_EQ(con::RowText(4).substr(29, 14), "Time elapsed: ");
  EXPECT_EQ(con::CellAt(30, 4).Attr, kClosingAttr);
  EXPECT_EQ(con::RowText(22), Padded("Thank you for using a Oskel-Quillmar product."));
  EXPECT_EQ(con::CellAt(1, 22).Attr, kClosingAttr);
  EXPECT_EQ(con::TextAttr(), 0x07);  // the attribute found at start is back
}

}  // namespace
}  // namespace reporter
