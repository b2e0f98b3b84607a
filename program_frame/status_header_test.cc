// The status header's cells and attributes on the screen model.
#include "program_frame/status_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_testing.h"
#include "platform/host/free_memory.h"

namespace {

const std::string kShade = "\xb1";

struct CellRun {
  int Row, Column;
  std::string Text;
  uint8_t Attr;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The header over a screen filled with 0xB0 in 0x0A: the listed runs are drawn, every
// other cell is left as it was.
void ExpectHeader(int64_t freeBytes, const std::vector<CellRun>& runs) {
  con::StartMemory();
  con::FillScreen(0xB0, 0x0A);
  con::GotoXY(33, 12);
  frame::DrawStatusHeader(freeBytes);
  std::vector<std::vector<bool>> drawn(26, std::vector<bool>(81, false));
  for (const CellRun& run : runs) {
    for (size_t i = 0; i < run.Text.size(); ++i) {
      int column = run.Column + static_cast<int>(i);
      con::Cell cell = con::CellAt(column, run.Row);
      EXPECT_EQ(cell.Char, static_cast<uint8_t>(run.Text[i]))
          << freeBytes << ": row " << run.Row << " column " << column;
      EXPECT_EQ(cell.Attr, run.Attr) << freeBytes << ": row " << run.Row << " column " << column;
      drawn[static_cast<size_t>(run.Row)][static_cast<size_t>(column)] = true;
    }
  }
  for (int row = 1; row <= con::kRows; ++row) {
    for (int column = 1; column <= con::kColumns; ++column) {
      if (drawn[static_cast<size_t>(row)][static_cast<size_t>(column)]) continue;
      EXPECT_EQ(con::CellAt(column, row).Char, 0xB0)
          << freeBytes << ": row " << row << " col " << column;
      EXPECT_EQ(con::CellAt(column, row).Attr, 0x0A)
          << freeBytes << ": row " << row << " col " << column;
    }
  }
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 5);
}

std::vector<CellRun> Picture() {
  return {
      {1, 1, "    0     ", 0x2F},        {2, 1, "///{|}\\\\\\ ", 0x2F},
      {2, 11, Repeat(kShade, 2), 0x20},  {3, 1, "   /|\\    ", 0x2F},
      {3, 11, Repeat(kShade, 2), 0x20},  {4, 3, Repeat(kShade, 10), 0x20},
      {2, 56, Repeat(kShade, 25), 0x20},
  };
}

TEST(StatusHeader, SixDigitFigureFillsColumns54To80) {
  std::vector<CellRun> runs = Picture();
  runs.push_back({1, 54, " Memory Available = 412345 ", 0x2F});
  ASSERT_EQ(runs.back().Text.size(), 27u);
  ExpectHeader(412345, runs);
}

TEST(StatusHeader, FiveDigitFigureEndsInColumn79WhileTheShadowRunsTo80) {
  std::vector<CellRun> runs = Picture();
  runs.push_back({1, 54, " Memory Available = 98765 ", 0x2F});
  ASSERT_EQ(runs.back().Text.size(), 26u);
  ExpectHeader(98765, runs);
}

// A longer figure stays true: every digit is shown and the box still ends by column 80.
TEST(StatusHeader, LongerFigureKeepsEveryDigitAndEndsByColumn80) {
  struct Case {
    int64_t FreeBytes;
    int Column;
    const char* Box;
  } const cases[] = {
      {1234567, 54, " Memory Available = 1234567"},
      {12345678, 53, " Memory Available = 12345678"},
      {2147483647, 51, " Memory Available = 2147483647"},
      {int64_t{1} << 40, 51, " Memory Available = 2147483647"},  // the largest 32-bit figure
  };
  for (const Case& c : cases) {
    std::vector<CellRun> runs = Picture();
    runs.push_back({1, c.Column, c.Box, 0x2F});
    ExpectHeader(c.FreeBytes, runs);
  }
}

TEST(StatusHeader, RealFigureIsANumberInTheBox) {
  con::StartMemory();
  const int64_t before = dos::FreeMemoryBytes();
  frame::DrawStatusHeader();
  const int64_t after = dos::FreeMemoryBytes();
  std::string box = con::RowText(1).substr(53);
  ASSERT_EQ(box.substr(0, 20), " Memory Available = ");
  std::string digits = box.substr(20, box.find(' ', 20) - 20);
  ASSERT_FALSE(digits.empty()) << box;
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << box;
  // The figure is the platform's free heap at the moment of drawing (a sanitizer's
  // allocator reports 0): between what it was just before and just after.
  // Figures above the largest 32-bit number show as that number.
  const auto fitted = [](int64_t bytes) { return std::min<int64_t>(bytes, INT32_MAX); };
  const int64_t shown = std::stoll(digits);
  EXPECT_GE(shown, fitted(std::min(before, after))) << box;
  EXPECT_LE(shown, fitted(std::max(before, after))) << box;
}

TEST(IntToText, DigitsWithMinusAndNoPadding) {
  EXPECT_EQ(frame::IntToText(0), "0");
  EXPECT_EQ(frame::IntToText(7), "7");
  EXPECT_EQ(frame::IntToText(-1), "-1");
  EXPECT_EQ(frame::IntToText(412345), "412345");
  EXPECT_EQ(frame::IntToText(INT32_MAX), "2147483647");
  EXPECT_EQ(frame::IntToText(INT32_MIN), "-2147483648");
}

}  // namespace
