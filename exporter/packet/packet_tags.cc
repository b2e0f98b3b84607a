#include "exporter/packet/packet_tags.h"

#include <vector>

#include "exporter/packet/packet_stop.h"
#include "platform/files/text_file.h"

namespace exporter {
namespace {

constexpr int kHighestBoard = 200;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line up to its comment.
std::vector<std::string_view> WordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The problem of a board number's word, or "".
std::string BoardProblem(std::string_view word, uint16_t& board) {
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9' || value > kHighestBoard)
      value = kHighestBoard + 1;
    else
      value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kHighestBoard)
    return "'" + std::string(word) + "' is no board number (1 to 200)";
  board = static_cast<uint16_t>(value);
  return "";
}

std::string LineProblem(std::string_view line, AreaTag& entry) {
  const std::vector<std::string_view> words = WordsOf(line);
  if (words.size() == 1) return "a board number without a tag";
  if (words.size() > 2) return "more than a board number and a tag (a tag holds no blank)";
  std::string problem = BoardProblem(words[0], entry.BoardNumber);
  if (problem.empty()) problem = TagProblem(words[1]);
  entry.Tag = std::string(words[1]);
  return problem;
}

}  // namespace

std::string TagProblem(std::string_view tag) {
  if (tag.empty()) return "the tag is empty";
  if (tag.size() > kLongestTag)
    return "the tag " + std::string(tag) + " has more than 35 characters";
  for (char c : tag) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') return "the tag holds a blank";
    if (byte < 0x20 || byte == 0x7F) return "the tag holds a control character";
  }
  return "";
}

TagsFile ParseTags(std::string_view text) {
  TagsFile result;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (WordsOf(line).empty()) continue;
    AreaTag entry;
    result.Problem = LineProblem(line, entry);
    if (!result.Problem.empty()) {
      result.ProblemLine = number;
      return result;
    }
    result.Tags.push_back(std::move(entry));
  }
  return result;
}

std::vector<AreaTag> ReadTagsFile(std::string_view dosName) {
  dos::TextReader reader = dos::TextReader::Open(dosName);
  std::string text;
  while (!reader.AtEnd()) text += reader.ReadLine() + "\n";
  TagsFile tags = ParseTags(text);
  if (tags.ProblemLine != 0)
    StopPacketInput(std::string(dosName) + " line " + std::to_string(tags.ProblemLine) + ": " +
                    tags.Problem);
  return tags.Tags;
}

}  // namespace exporter
