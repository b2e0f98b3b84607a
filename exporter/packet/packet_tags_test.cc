#include "exporter/packet/packet_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exporter {
namespace {

TEST(PacketTagsTest, LinesCommentsAndTheFirstBadLine) {
  struct Case {
    std::string Text;
    std::vector<std::pair<int, std::string>> Tags;
    int ProblemLine;
    std::string Problem;
  };
  const std::string tag35(35, 'T');
  const Case cases[] = {
      {"1 GENERAL\r\n20\tPASCAL.ECHO  # comment\n\n   \n# 7 SYSOP\n200 " + tag35 + "\n",
       {{1, "GENERAL"}, {20, "PASCAL.ECHO"}, {200, tag35}},
       0,
       ""},
      {"5 C#_ECHO\n", {{5, "C#_ECHO"}}, 0, ""},  // '#' inside a word is the tag's
      {"5 HAM\n7\n", {{5, "HAM"}}, 2, "a board number without a tag"},
      {"5 HAM RADIO\n", {}, 1, "more than a board number and a tag (a tag holds no blank)"},
      {"0 ZERO\n", {}, 1, "'0' is no board number (1 to 200)"},
      {"201 HIGH\n", {}, 1, "'201' is no board number (1 to 200)"},
      {"99999999999 HIGH\n", {}, 1, "'99999999999' is no board number (1 to 200)"},
      {"x1 TAG\n", {}, 1, "'x1' is no board number (1 to 200)"},
      {"\n\n1 " + tag35 + "X\n", {}, 3, "the tag " + tag35 + "X has more than 35 characters"},
      {std::string("1 BELL\x07\n"), {}, 1, "the tag holds a control character"},
      {"", {}, 0, ""},
  };
  for (const Case& c : cases) {
    const TagsFile parsed = ParseTags(c.Text);
    std::vector<std::pair<int, std::string>> tags;
    for (const AreaTag& t : parsed.Tags) tags.emplace_back(t.BoardNumber, t.Tag);
    EXPECT_EQ(tags, c.Tags) << c.Text;
    EXPECT_EQ(parsed.ProblemLine, c.ProblemLine) << c.Text;
    EXPECT_EQ(parsed.Problem, c.Problem) << c.Text;
  }
}

TEST(PacketTagsTest, TagProblems) {
  EXPECT_EQ(TagProblem("STATS"), "");
  EXPECT_EQ(TagProblem(""), "the tag is empty");
  EXPECT_EQ(TagProblem("TWO WORDS"), "the tag holds a blank");
  EXPECT_EQ(TagProblem(std::string("A\rB")), "the tag holds a control character");
  EXPECT_EQ(TagProblem(std::string(36, 'A')),
            "the tag " + std::string(36, 'A') + " has more than 35 characters");
}

}  // namespace
}  // namespace exporter
