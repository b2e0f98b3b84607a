/*
 * Runs the padding functions and the tokenizer through tables of inputs and expected results. The
 * tokenizer's cases make several calls in a row, because the position left by one call is the
 * input of the next.
 */
#include "shared/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shared {
namespace {

struct LayoutCase {
  const char* Operation;
  std::string Text;
  int Width;
  std::string Expected;
};

// Picks the function by the name in the case. A name other than these three ends at CharLine,
// which takes the first character of the text, or a blank when there is none.
std::string Apply(const LayoutCase& c) {
  std::string op = c.Operation;
  if (op == "Centre") return CentreText(c.Text, c.Width);
  if (op == "Right") return RightJustify(c.Text, c.Width);
  if (op == "Left") return LeftJustify(c.Text, c.Width);
  return CharLine(c.Text.empty() ? ' ' : c.Text[0], c.Width);
}

TEST(TextLayout, TableOfCases) {
  const std::vector<LayoutCase> cases = {
      {"Char", "*", 5, "*****"},
      {"Char", "~", 0, ""},
      {"Char", "~", -3, ""},
      {"Centre", "ab", 6, "  ab  "},
      {"Centre", "ab", 7, "  ab   "},  // the odd blank goes to the right
      {"Centre", "abc", 4, "abc "},
      {"Centre", "", 3, "   "},
      {"Centre", "abcdef", 6, "abcdef"},
      {"Centre", "abcdefgh", 6, "abcdefgh"},  // never cut
      {"Centre", "x", -2, "x"},
      {"Right", "42", 5, "   42"},
      {"Right", "12345", 5, "12345"},
      {"Right", "1234567", 5, "1234567"},
      {"Right", "", 2, "  "},
      {"Left", "AREA", 7, "AREA   "},
      {"Left", "LONGAREANAME", 4, "LONGAREANAME"},
      {"Left", "x", 0, "x"},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(Apply(c), c.Expected) << c.Operation << "(\"" << c.Text << "\", " << c.Width << ")";
  }
}

TEST(TextLayout, CentreTextOfEightyColumnSummaryHeading) {
  // 78 is the room between the two stars of an 80-column framed line.
  std::string line = CentreText("Received by: Board 1:2/3", 78);
  ASSERT_EQ(line.size(), 78u);
  EXPECT_EQ(line.find('R'), 27u);  // (78 - 24) div 2 blanks in front
}

struct TokenCase {
  std::string Text;
  std::string Delimiters;
  int Start;
  // Tokens and Positions need the same length, since the test indexes both with one counter.
  std::vector<std::string> Tokens;  // successive calls
  std::vector<int> Positions;       // the position after each call
};

TEST(NextToken, TableOfCases) {
  const std::vector<TokenCase> cases = {
      {"2:280/100", ":/", 1, {"2", "280", "100", "2"}, {3, 7, 0, 3}},
      // Without a zone the third call starts again at the beginning of the text.
      {"234/56", ":/", 1, {"234", "56", "234"}, {5, 0, 5}},
      {"1:234/56.7", ":/", 1, {"1", "234", "56.7"}, {3, 7, 0}},
      {"()", ":/", 1, {"()", "()"}, {0, 0}},
      {"", ":/", 1, {"", ""}, {0, 0}},
      {"a::b", ":", 1, {"a", "", "b"}, {3, 4, 0}},
      {"a:", ":", 1, {"a", ""}, {3, 0}},  // a position past the last character
      {"abc", ":", 0, {"abc"}, {0}},      // 0 counts as 1
      {"abc", ":", 9, {""}, {0}},
      {"x/y", "", 1, {"x/y"}, {0}},
  };
  for (const TokenCase& c : cases) {
    // Lives outside the inner loop so that each call goes on where the last one stopped.
    int position = c.Start;
    for (size_t i = 0; i < c.Tokens.size(); ++i) {
      EXPECT_EQ(NextToken(c.Text, c.Delimiters, position), c.Tokens[i])
          << "\"" << c.Text << "\" call " << i + 1;
      EXPECT_EQ(position, c.Positions[i]) << "\"" << c.Text << "\" call " << i + 1;
    }
  }
}

}  // namespace
}  // namespace shared
