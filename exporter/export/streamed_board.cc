#include "exporter/export/streamed_board.h"

#include <string>
#include <utility>

#include "exporter/export/board_reader.h"

namespace exporter {

namespace {

// An area's posters as korvastat shows them without a history, from its records in the
// tally file's order: Private, MessageTotal (robots left out) and the merged Posters.
// Each person is shown as the records spell him most. The order of the records tells only where a
// person has several (the address of his record of the most messages, of equal ones the first in
// the report's order), so only then are they put in the report's order first.
void ShowAreaWithoutHistory(AreaTallies& area, const NameRules& rules) {
  area.Private = rules.IsPrivate(area.Name, area.BoardNumber);
  area.MessageTotal = 0;
  for (const shared::PosterRecord& poster : area.Posters)
    if (!rules.IsRobot(poster.Name.View())) area.MessageTotal += poster.Posts;
  bool joined = false;
  std::vector<shared::PosterRecord> merged = MergedOnTheirOwn(area.Posters, rules, &joined);
  if (joined) {
    PutInReportOrder(area.Posters);
    merged = MergedOnTheirOwn(area.Posters, rules);
  }
  area.Posters = std::move(merged);
}

}  // namespace

void CountBoard(BoardTallies& board, const NameRules& rules) {
  // A person of a merged list is the person of the records merged into it, so the people
  // are those of the records, robots left out.
  PersonSet people;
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
      if (!area.Private) people.Insert(person);
    }
  }
  board.People = static_cast<int64_t>(people.Size());
}

void ForEachShownArea(const BoardTallies& board, const NameRules& rules,
                      const std::function<void(const AreaTallies&)>& each) {
  for (size_t k = 0; k < board.Areas.size(); ++k) {
    AreaTallies area = board.Areas[k];
    ReadAreaTallies(board.Config, area, false);
    ShowAreaWithoutHistory(area, rules);
    each(area);
  }
}

}  // namespace exporter
