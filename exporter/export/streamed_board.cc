#include "exporter/export/streamed_board.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "exporter/export/board_reader.h"

namespace exporter {

namespace {

// An area's posters as korvastat shows them without a history, from its records in the
// tally file's order: Private, MessageTotal (robots left out) and the merged Posters.
// `shown` has counted the records. The order of the records tells only where a person has
// several (the address of his record of the most messages, of equal ones the first in the
// report's order), so only then are they put in the report's order first.
void ShowAreaWithoutHistory(AreaTallies& area, const NameRules& rules, ShownNames& shown) {
  area.Private = rules.IsPrivate(area.Name, area.BoardNumber);
  area.MessageTotal = 0;
  for (const shared::PosterRecord& poster : area.Posters)
    if (!rules.IsRobot(poster.Name.View())) area.MessageTotal += poster.Posts;
  bool joined = false;
  std::vector<shared::PosterRecord> merged = MergedPosters(area.Posters, rules, shown, &joined);
  if (joined) {
    PutInReportOrder(area.Posters);
    merged = MergedPosters(area.Posters, rules, shown);
  }
  area.Posters = std::move(merged);
}

}  // namespace

void CountBoard(BoardTallies& board, const NameRules& rules) {
  // A person of a merged list is the person of the records merged into it, so the people
  // are those of the records, robots left out.
  std::unordered_set<std::string, ShownNames::TextHash, std::equal_to<>> people;
  std::string folded;
  for (AreaTallies& area : board.Areas) {
    AreaTallies read;
    read.Name = area.Name;
    ReadAreaTallies(board.Config, read, false);
    area.Private = rules.IsPrivate(area.Name, area.BoardNumber);
    area.MessageTotal = 0;
    for (const shared::PosterRecord& poster : read.Posters) {
      const std::string_view person = rules.PersonInto(poster.Name.View(), folded);
      if (!rules.Robots.empty() && rules.Robots.find(person) != rules.Robots.end()) continue;
      area.MessageTotal += poster.Posts;
      if (!area.Private && people.find(person) == people.end()) people.emplace(person);
    }
  }
  board.People = static_cast<int64_t>(people.size());
}

void ForEachShownArea(const BoardTallies& board, const NameRules& rules,
                      const std::function<void(const AreaTallies&)>& each) {
  for (size_t k = 0; k < board.Areas.size(); ++k) {
    AreaTallies area = board.Areas[k];
    ReadAreaTallies(board.Config, area, false);
    // An area the list names twice has one tally file: counting it once chooses the
    // same spellings as counting it twice.
    ShownNames shown(rules);
    for (const shared::PosterRecord& poster : area.Posters)
      shown.Count(poster.Name.View(), poster.Posts);
    ShowAreaWithoutHistory(area, rules, shown);
    each(area);
  }
}

}  // namespace exporter
