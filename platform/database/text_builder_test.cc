// Text built in place and handed to a statement: what SQLite reads is every byte written,
// however the room grew on the way, and the builder starts empty after each handover.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/database/database.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

TEST(TextBuilderTest, TakenTextReadsBackWholeAndTheBuilderStartsAgain) {
  const auto folder = suite_test::ScratchFolderForThisTest("text-builder");
  Database database =
      Database::Open((folder / "t.db").string(), "TEST.DB", Database::Access::ReadWrite, true);
  Statement echo = database.Prepare("SELECT ?1, length(?1)");
  TextBuilder text;
  struct Case {
    size_t Reserved;  // before the first piece
    size_t Pieces;    // of 7 bytes each, each asking room for 64
  };
  // No room at first, room for all, and room for a part that has to grow several times.
  for (const Case c : {Case{0, 1}, Case{0, 300}, Case{10000, 300}, Case{20, 1000}}) {
    text.Reserve(c.Reserved);
    std::string expected;
    for (size_t piece = 0; piece < c.Pieces; ++piece) {
      const std::string bytes = "p" + std::to_string(100000 + piece).substr(0, 6);
      char* out = text.Room(64);
      text.End(std::copy(bytes.begin(), bytes.end(), out));
      expected += bytes;
    }
    ASSERT_EQ(text.View(), expected);
    echo.BindTaken(1, text);
    EXPECT_EQ(text.Length(), 0u);
    ASSERT_TRUE(echo.Step());
    EXPECT_EQ(echo.Text(0), expected) << c.Reserved << " " << c.Pieces;
    EXPECT_EQ(echo.Int(1), static_cast<int64_t>(expected.size()));
    echo.Reset();
  }
  // Cleared, the parameter is NULL again.
  echo.ClearBindings();
  ASSERT_TRUE(echo.Step());
  EXPECT_TRUE(echo.IsNull(0));
}

}  // namespace
}  // namespace dos
