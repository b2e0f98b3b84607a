// The tags file: which message areas are posted into which echo. One area a line,
// "BOARD TAG": the area's board number (1 to 200) and its echo tag (1 to 35 characters,
// no blank or control character). Blanks and tabs separate; '#' at the start of a line
// or after a blank starts a comment; empty lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exporter {

constexpr size_t kLongestTag = 35;

struct AreaTag {
  uint16_t BoardNumber = 0;
  std::string Tag;
};

struct TagsFile {
  std::vector<AreaTag> Tags;  // in file order
  int ProblemLine = 0;        // 0: every line parsed
  std::string Problem;        // what is wrong on that line
};

// What is wrong with an echo tag (too long, a blank or a control character), or "".
std::string TagProblem(std::string_view tag);

// Parses the file's text; the first line that does not parse ends it with its problem.
TagsFile ParseTags(std::string_view text);

// Reads and parses the tags file `dosName`; a missing file is the run-time error stop, a
// line that does not parse the packet input stop naming the file and the line.
std::vector<AreaTag> ReadTagsFile(std::string_view dosName);

}  // namespace exporter
