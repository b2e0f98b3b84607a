#include "exporter/export/board_trends.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exporter/export/export_fields.h"
#include "shared/calendar.h"

namespace exporter {

// ---- The rows as they come ----

uint32_t HistoryRows::TextId(std::string_view text) {
  if (auto known = TextIds.find(text); known != TextIds.end()) return known->second;
  const auto id = static_cast<uint32_t>(Texts.size());
  TextIds.emplace(std::string(text), id);
  Texts.emplace_back(text);
  return id;
}

HistoryRows::AreaRows& HistoryRows::AreaNamed(std::string_view name) {
  auto [place, added] = AreaIds.try_emplace(std::string(name), static_cast<uint32_t>(Areas.size()));
  if (added) Areas.push_back({std::string(name), {}, {}});
  return Areas[place->second];
}

namespace {

// A count of the history as the trends add it up: a file that holds a negative or an
// absurd one (it passed the checks, but nothing of the suite writes such) counts as 0 or
// as 2^32 at most, so that no sum over a whole history can overflow.
int64_t Count(int64_t value) { return std::clamp<int64_t>(value, 0, int64_t{1} << 32); }

// 0 for Monday to 6 for Sunday.
int WeekdayOf(int32_t day) { return (shared::DayNumberToDate(day).Weekday + 6) % 7; }

}  // namespace

void HistoryRows::Period(const history::PeriodRow& row) {
  AreaNamed(row.Area).Periods.push_back(
      {row.Board, std::string(row.Start), std::string(row.End), Count(row.Posters), {}});
}

// A closed period's records count from 1 in their order, so a record 1 begins the next
// of several periods that began and ended on the same days.
void HistoryRows::PosterPeriod(const history::PosterPeriodRow& row) {
  // AreaNamed may grow Areas: the place is taken once it has.
  const AreaRows& named = AreaNamed(row.Area);
  const auto area = static_cast<uint32_t>(&named - Areas.data());
  const bool sameGroup = !Groups.empty() && Groups.back().Area == area &&
                         Groups.back().Start == row.Start && Groups.back().End == row.End &&
                         (row.Record == 0 || row.Record > LastRecord);
  if (!sameGroup) Groups.push_back({area, std::string(row.Start), std::string(row.End), {}});
  LastRecord = row.Record;
  Groups.back().Rows.push_back(
      {TextId(row.Name), TextId(row.Address), Count(row.Messages), Count(row.Blocks)});
}

void HistoryRows::Hour(const history::HourRow& row) {
  AreaNamed(row.Area).Hours.push_back({DayOfIso(row.Day), row.Hour, Count(row.Messages)});
}

// Each group goes to the first period of its area with its days that has no rows yet and
// as many records as the group; failing that, to the first with its days that has none.
std::vector<HistoryRows::AreaRows>& HistoryRows::Finish() {
  for (Group& group : Groups) {
    std::vector<AreaPeriod>& periods = Areas[group.Area].Periods;
    AreaPeriod* target = nullptr;
    for (bool sized : {true, false}) {
      for (AreaPeriod& period : periods) {
        if (target == nullptr && period.Rows.empty() && period.Start == group.Start &&
            period.End == group.End &&
            (!sized || static_cast<size_t>(period.Posters) == group.Rows.size()))
          target = &period;
      }
    }
    if (target != nullptr) target->Rows = std::move(group.Rows);
  }
  Groups.clear();
  return Areas;
}

namespace {

// A person's messages in one period of an area or of the board.
struct Tally {
  int64_t Messages = 0;
  uint32_t Address = 0;
  int64_t MostInRow = -1;  // the messages of the row whose address is taken
};

struct ScopePeriod {
  std::string Start, End;
  std::unordered_map<int32_t, Tally> People;  // by person
};

// Where a period of an area stands on the board: the day a /n closed it and how many
// periods of the area that /n's day closed after it; the current period has no end.
struct BoardKey {
  std::string End;
  size_t Later = 0;
  bool operator<(const BoardKey& other) const {
    if (End.empty() != other.End.empty()) return other.End.empty();
    if (End != other.End) return End < other.End;
    return Later > other.Later;
  }
};

class TrendBuilder {
 public:
  TrendBuilder(BoardTallies& board, HistoryRows& rows, const NameRules& rules)
      : Board(board), Rows(rows), Rules(rules), BoardShown(rules), Areas(rows.Finish()) {}

  void Build();

 private:
  static constexpr int32_t kRobot = -1;

  int32_t PersonOfText(uint32_t text);
  int32_t PersonOfName(std::string_view name);
  void CountBoardSpellings();
  // The spellings of the area `name`: its records now and in the history.
  void CountAreaSpellings(const std::string& name, const HistoryRows::AreaRows* history,
                          ShownNames& shown) const;
  // An area's lists and the tallies of its closed periods, as `shown` spells them.
  // Without `shown` (an area the history does not know), as the area's records spell them.
  void ShowArea(AreaTallies& area, const HistoryRows::AreaRows* history, ShownNames* shown);
  void CloseArea(const HistoryRows::AreaRows& area, ShownNames& shown);
  bool IsPublished(const HistoryRows::AreaRows& area) const;
  ScopePeriod ScopeOf(const HistoryRows::AreaPeriod& period);
  void Add(ScopePeriod& into, const ScopePeriod& from) const;
  Trends TrendsOf(const std::vector<ScopePeriod>& periods,
                  const std::vector<const HistoryRows::AreaRows*>& areas) const;
  std::vector<TopPlace> TopTen(const ScopePeriod& period) const;
  std::vector<std::string> NamesOf(const std::set<int32_t>& people) const;
  // The period's first `most` people.
  std::vector<int32_t> Ranked(const ScopePeriod& period, size_t most) const;
  void FillBoard();
  ClosedAreaTallies ClosedAreaOf(const HistoryRows::AreaRows& area,
                                 const HistoryRows::AreaPeriod& period, ShownNames& shown);
  std::string TitleOf(const std::string& area) const;

  // The spellings of the people of `periods` as `shown` gives them, for what follows.
  void ShowNames(const std::vector<ScopePeriod>& periods, ShownNames& shown);
  const std::string& NameOf(int32_t person) const { return Names.at(person); }

  BoardTallies& Board;
  HistoryRows& Rows;
  const NameRules& Rules;
  // An area's lists show each person as the area's records spell him most, the board's
  // lists as the whole board does; an area's spellings are counted, used and let go one
  // area after the other.
  ShownNames BoardShown;
  // Each history area's closed periods' tallies by period, made while its spellings are
  // at hand, for the board's closed periods.
  std::vector<std::vector<ClosedAreaTallies>> ClosedOf;
  std::unordered_map<int32_t, std::string> Names;  // of the scope at hand
  std::vector<HistoryRows::AreaRows>& Areas;
  std::vector<int32_t> TextPeople;  // by text; -2 not yet looked up
  std::map<std::string, int32_t> PersonIds;
  std::vector<std::string> PersonKeys;
  PersonSet People;  // of the areas' merged lists, private areas left out
};

int32_t TrendBuilder::PersonOfName(std::string_view name) {
  if (Rules.IsRobot(name)) return kRobot;
  auto [place, added] =
      PersonIds.try_emplace(Rules.PersonOf(name), static_cast<int32_t>(PersonKeys.size()));
  if (added) PersonKeys.push_back(place->first);
  return place->second;
}

int32_t TrendBuilder::PersonOfText(uint32_t text) {
  if (TextPeople.size() < Rows.TextCount()) TextPeople.resize(Rows.TextCount(), -2);
  if (TextPeople[text] == -2) TextPeople[text] = PersonOfName(Rows.Text(text));
  return TextPeople[text];
}

void TrendBuilder::CountBoardSpellings() {
  for (const AreaTallies& area : Board.Areas)
    for (const shared::PosterRecord& poster : area.Posters)
      BoardShown.Count(poster.Name.View(), poster.Posts);
  // The history's rows added up by spelling first.
  std::vector<int64_t> board(Rows.TextCount());
  for (const HistoryRows::AreaRows& area : Areas)
    for (const HistoryRows::AreaPeriod& period : area.Periods)
      for (const HistoryRows::PosterRow& row : period.Rows) board[row.Name] += row.Messages;
  for (size_t text = 0; text < board.size(); ++text)
    if (board[text] != 0) BoardShown.Count(Rows.Text(static_cast<uint32_t>(text)), board[text]);
}

void TrendBuilder::CountAreaSpellings(const std::string& name, const HistoryRows::AreaRows* history,
                                      ShownNames& shown) const {
  for (const AreaTallies& area : Board.Areas)
    if (area.Name == name)
      for (const shared::PosterRecord& poster : area.Posters)
        shown.Count(poster.Name.View(), poster.Posts);
  if (history == nullptr) return;
  // A spelling is counted once per area.
  std::unordered_map<uint32_t, int64_t> spellings;
  for (const HistoryRows::AreaPeriod& period : history->Periods)
    for (const HistoryRows::PosterRow& row : period.Rows) spellings[row.Name] += row.Messages;
  for (const auto& [text, messages] : spellings) shown.Count(Rows.Text(text), messages);
}

bool TrendBuilder::IsPublished(const HistoryRows::AreaRows& area) const {
  const uint16_t board = area.Periods.empty() ? 0 : area.Periods.back().Board;
  return !Rules.IsPrivate(area.Name, board);
}

ScopePeriod TrendBuilder::ScopeOf(const HistoryRows::AreaPeriod& period) {
  ScopePeriod scope{period.Start, period.End, {}};
  for (const HistoryRows::PosterRow& row : period.Rows) {
    const int32_t person = PersonOfText(row.Name);
    if (person == kRobot) continue;
    Tally& tally = scope.People[person];
    tally.Messages += row.Messages;
    if (row.Messages > tally.MostInRow) tally.MostInRow = row.Messages, tally.Address = row.Address;
  }
  return scope;
}

void TrendBuilder::Add(ScopePeriod& into, const ScopePeriod& from) const {
  if (into.Start.empty() || (!from.Start.empty() && from.Start < into.Start))
    into.Start = from.Start;
  into.End = from.End;
  for (const auto& [person, tally] : from.People) {
    Tally& sum = into.People[person];
    sum.Messages += tally.Messages;
    if (tally.MostInRow > sum.MostInRow)
      sum.MostInRow = tally.MostInRow, sum.Address = tally.Address;
  }
}

// The period's people, most messages first, equal ones by the name shown, then address.
std::vector<int32_t> TrendBuilder::Ranked(const ScopePeriod& period, size_t most) const {
  struct Entry {
    int64_t Messages;
    const std::string* Name;
    const std::string* Address;
    int32_t Person;
  };
  std::vector<Entry> entries;
  entries.reserve(period.People.size());
  for (const auto& [person, tally] : period.People)
    entries.push_back({tally.Messages, &NameOf(person), &Rows.Text(tally.Address), person});
  const size_t first = std::min(most, entries.size());
  std::partial_sort(entries.begin(), entries.begin() + static_cast<ptrdiff_t>(first), entries.end(),
                    [](const Entry& a, const Entry& b) {
                      if (a.Messages != b.Messages) return a.Messages > b.Messages;
                      if (*a.Name != *b.Name) return *a.Name < *b.Name;
                      return *a.Address < *b.Address;
                    });
  std::vector<int32_t> people;
  people.reserve(first);
  for (size_t k = 0; k < first; ++k) people.push_back(entries[k].Person);
  return people;
}

std::vector<TopPlace> TrendBuilder::TopTen(const ScopePeriod& period) const {
  std::vector<TopPlace> places;
  for (int32_t person : Ranked(period, kTopPlaces)) {
    places.push_back({static_cast<int>(places.size() + 1), NameOf(person),
                      period.People.at(person).Messages, 0});
  }
  return places;
}

std::vector<std::string> TrendBuilder::NamesOf(const std::set<int32_t>& people) const {
  std::vector<std::string> names;
  for (int32_t person : people) names.push_back(NameOf(person));
  std::sort(names.begin(), names.end());
  return names;
}

Trends TrendBuilder::TrendsOf(const std::vector<ScopePeriod>& periods,
                              const std::vector<const HistoryRows::AreaRows*>& areas) const {
  Trends trends;
  const size_t first = periods.size() > kTrendPeriods ? periods.size() - kTrendPeriods : 0;
  trends.OldestHasBefore = first > 0;
  std::vector<TopPlace> before = first > 0 ? TopTen(periods[first - 1]) : std::vector<TopPlace>{};
  for (size_t k = first; k < periods.size(); ++k) {
    const ScopePeriod& period = periods[k];
    PeriodTotals totals{period.Start, period.End, 0, static_cast<int64_t>(period.People.size())};
    for (const auto& [person, tally] : period.People) totals.Messages += tally.Messages;
    trends.Periods.push_back(totals);
    PeriodTop top{period.Start, period.End, TopTen(period)};
    for (TopPlace& place : top.Places) {
      for (const TopPlace& earlier : before)
        if (earlier.Name == place.Name) place.PreviousPlace = earlier.Place;
    }
    before = top.Places;
    trends.Tops.push_back(std::move(top));
  }
  if (!periods.empty() && periods.back().End.empty()) {
    const ScopePeriod& current = periods.back();
    std::set<int32_t> seen, fresh, returning, quiet;
    for (size_t k = 0; k + 1 < periods.size(); ++k)
      for (const auto& [person, tally] : periods[k].People) seen.insert(person);
    for (const auto& [person, tally] : current.People)
      (seen.count(person) != 0 ? returning : fresh).insert(person);
    if (periods.size() >= 2) {
      for (const auto& [person, tally] : periods[periods.size() - 2].People)
        if (current.People.count(person) == 0) quiet.insert(person);
    }
    trends.NewPosters = NamesOf(fresh);
    trends.ReturningPosters = NamesOf(returning);
    trends.QuietPosters = NamesOf(quiet);
  }
  // The weeks up to today's, Monday first.
  const int32_t lastMonday = Board.Today - WeekdayOf(Board.Today);
  const int32_t firstMonday = lastMonday - 7 * static_cast<int32_t>(kTrendWeeks - 1);
  for (size_t k = 0; k < kTrendWeeks; ++k)
    trends.Weeks.push_back({IsoDate(firstMonday + 7 * static_cast<int32_t>(k)).value_or(""), 0});
  for (const HistoryRows::AreaRows* area : areas) {
    for (const HistoryRows::HourCell& cell : area->Hours) {
      if (cell.Day != 0 && cell.Day >= firstMonday && cell.Day < lastMonday + 7)
        trends.Weeks[static_cast<size_t>((cell.Day - firstMonday) / 7)].Messages += cell.Messages;
      if (cell.Day == 0 || cell.Hour < 0 || cell.Hour > 23)
        trends.Unplaced += cell.Messages;
      else
        trends.Heat[static_cast<size_t>(WeekdayOf(cell.Day))][static_cast<size_t>(cell.Hour)] +=
            cell.Messages;
    }
  }
  return trends;
}

void TrendBuilder::ShowNames(const std::vector<ScopePeriod>& periods, ShownNames& shown) {
  Names.clear();
  for (const ScopePeriod& period : periods)
    for (const auto& [person, tally] : period.People)
      if (Names.count(person) == 0)
        Names.emplace(person, shown.Of(PersonKeys[static_cast<size_t>(person)]));
}

std::string TrendBuilder::TitleOf(const std::string& area) const {
  for (const AreaTallies& tallies : Board.Areas)
    if (tallies.Name == area) return tallies.Title;
  return area;
}

ClosedAreaTallies TrendBuilder::ClosedAreaOf(const HistoryRows::AreaRows& area,
                                             const HistoryRows::AreaPeriod& period,
                                             ShownNames& shown) {
  std::vector<shared::PosterRecord> records;
  records.reserve(period.Rows.size());
  std::vector<int32_t> persons;
  persons.reserve(period.Rows.size());
  for (const HistoryRows::PosterRow& row : period.Rows) persons.push_back(PersonOfText(row.Name));
  // Every person is known now, so the keys stay where they are.
  std::vector<const std::string*> people;
  people.reserve(persons.size());
  for (int32_t person : persons)
    people.push_back(person == kRobot ? nullptr : &PersonKeys[static_cast<size_t>(person)]);
  for (const HistoryRows::PosterRow& row : period.Rows) {
    shared::PosterRecord record;
    record.Name.Assign(Rows.Text(row.Name));
    record.Address.Assign(Rows.Text(row.Address));
    record.Posts = static_cast<uint16_t>(std::clamp<int64_t>(row.Messages, 0, 0xFFFF));
    record.TextBlocks = static_cast<uint16_t>(std::clamp<int64_t>(row.Blocks, 0, 0xFFFF));
    records.push_back(record);
  }
  return {area.Name,    TitleOf(area.Name), period.Board,
          period.Start, !IsPublished(area), MergedPosters(records, people, shown)};
}

void TrendBuilder::FillBoard() {
  // Every area's periods, placed on the board's periods; the private areas are only in
  // the closed periods' tallies.
  std::map<BoardKey, std::vector<std::pair<const HistoryRows::AreaRows*, size_t>>> keyed;
  std::vector<const HistoryRows::AreaRows*> published;
  for (const HistoryRows::AreaRows& area : Areas) {
    if (IsPublished(area)) published.push_back(&area);
    std::map<std::string, size_t> laterOnDay;
    for (size_t k = area.Periods.size(); k-- > 0;) {
      const std::string& end = area.Periods[k].End;
      keyed[{end, end.empty() ? 0 : laterOnDay[end]++}].push_back({&area, k});
    }
  }
  // The areas in the order of the area list, the others behind them by name.
  std::vector<std::pair<size_t, std::string>> ranks;
  ranks.reserve(Areas.size());
  for (const HistoryRows::AreaRows& area : Areas) {
    size_t k = 0;
    while (k < Board.Areas.size() && Board.Areas[k].Name != area.Name) ++k;
    ranks.emplace_back(k, k < Board.Areas.size() ? std::string() : area.Name);
  }
  auto rank = [&](const HistoryRows::AreaRows* area) -> const std::pair<size_t, std::string>& {
    return ranks[static_cast<size_t>(area - Areas.data())];
  };
  std::vector<ScopePeriod> periods;
  std::unordered_map<int32_t, std::vector<std::pair<int64_t, std::string>>> currentAreas;
  for (auto& [key, members] : keyed) {
    ScopePeriod board;
    ClosedBoard closed;
    std::sort(members.begin(), members.end(),
              [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    bool shown = false;
    // A closed period starts where its published areas' periods start; one of private
    // areas alone, where theirs do.
    std::string privateStart;
    for (const auto& [area, index] : members) {
      const HistoryRows::AreaPeriod& period = area->Periods[index];
      if (!period.Start.empty() && (privateStart.empty() || period.Start < privateStart))
        privateStart = period.Start;
      if (!key.End.empty())
        closed.Areas.push_back(
            std::move(ClosedOf[static_cast<size_t>(area - Areas.data())][index]));
      if (!IsPublished(*area)) continue;
      shown = true;
      const ScopePeriod scope = ScopeOf(period);
      Add(board, scope);
      if (key.End.empty()) {
        for (const auto& [person, tally] : scope.People)
          currentAreas[person].push_back({tally.Messages, area->Name});
      }
    }
    board.End = key.End;
    if (!key.End.empty()) {
      closed.Start = shown ? board.Start : privateStart;
      closed.End = key.End;
      Board.ClosedBoards.push_back(std::move(closed));
    }
    if (shown) periods.push_back(std::move(board));
  }
  ShowNames(periods, BoardShown);
  Board.Trend.Board = TrendsOf(periods, published);
  if (!periods.empty() && periods.back().End.empty()) {
    for (int32_t person : Ranked(periods.back(), kBoardTopPosters)) {
      BoardPoster poster{NameOf(person), periods.back().People.at(person).Messages, {}};
      auto& areas = currentAreas[person];
      std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
      });
      for (const auto& [messages, name] : areas) poster.Areas.push_back(name);
      Board.Trend.TopPosters.push_back(std::move(poster));
    }
  }
}

void TrendBuilder::ShowArea(AreaTallies& area, const HistoryRows::AreaRows* history,
                            ShownNames* shown) {
  area.Private = Rules.IsPrivate(area.Name, area.BoardNumber);
  area.MessageTotal = 0;
  for (const shared::PosterRecord& poster : area.Posters)
    if (!Rules.IsRobot(poster.Name.View())) area.MessageTotal += poster.Posts;
  area.Records = std::move(area.Posters);
  PersonSet* everyone = area.Private ? nullptr : &People;
  if (shown == nullptr) {
    area.Posters = MergedOnTheirOwn(area.Records, Rules, nullptr, everyone);
  } else {
    area.Posters = MergedPosters(area.Records, Rules, *shown);
    std::string folded;
    if (everyone != nullptr)
      for (const shared::PosterRecord& poster : area.Posters)
        everyone->Insert(Rules.PersonInto(poster.Name.View(), folded));
  }
  if (!Board.HistoryKept || area.Private) return;
  std::vector<ScopePeriod> periods;
  std::vector<const HistoryRows::AreaRows*> hours;
  if (history != nullptr) {
    for (const HistoryRows::AreaPeriod& period : history->Periods)
      periods.push_back(ScopeOf(period));
    hours.push_back(history);
  }
  if (shown != nullptr) ShowNames(periods, *shown);
  area.Trend = TrendsOf(periods, hours);
}

void TrendBuilder::CloseArea(const HistoryRows::AreaRows& area, ShownNames& shown) {
  if (!Board.HistoryKept) return;
  std::vector<ClosedAreaTallies>& closed = ClosedOf[static_cast<size_t>(&area - Areas.data())];
  closed.resize(area.Periods.size());
  for (size_t k = 0; k < area.Periods.size(); ++k)
    if (!area.Periods[k].End.empty()) closed[k] = ClosedAreaOf(area, area.Periods[k], shown);
}

void TrendBuilder::Build() {
  // The board's spellings are only for the lists that the history makes.
  if (Board.HistoryKept) CountBoardSpellings();
  ClosedOf.resize(Areas.size());
  // Area by area, the areas of the list first, then those that only the history knows.
  std::set<std::string> done;
  auto historyOf = [&](const std::string& name) -> const HistoryRows::AreaRows* {
    auto area = std::find_if(Areas.begin(), Areas.end(),
                             [&](const HistoryRows::AreaRows& a) { return a.Name == name; });
    return area == Areas.end() ? nullptr : &*area;
  };
  for (const AreaTallies& listed : Board.Areas) {
    const std::string name = listed.Name;
    if (!done.insert(name).second) continue;
    const HistoryRows::AreaRows* history = historyOf(name);
    if (history == nullptr) {
      // Its spellings are those of its records: each area of the name holds the same.
      for (AreaTallies& area : Board.Areas)
        if (area.Name == name) ShowArea(area, nullptr, nullptr);
      continue;
    }
    ShownNames shown(Rules);
    CountAreaSpellings(name, history, shown);
    for (AreaTallies& area : Board.Areas)
      if (area.Name == name) ShowArea(area, history, &shown);
    CloseArea(*history, shown);
  }
  for (const HistoryRows::AreaRows& area : Areas) {
    if (done.count(area.Name) != 0) continue;
    ShownNames shown(Rules);
    CountAreaSpellings(area.Name, &area, shown);
    CloseArea(area, shown);
  }
  Board.People = static_cast<int64_t>(People.Size());
  if (!Board.HistoryKept) return;

  FillBoard();
  // Areas whose last periods brought nothing.
  for (const AreaTallies& tallies : Board.Areas) {
    const std::vector<PeriodTotals>& last = tallies.Trend.Periods;
    if (last.size() < kQuietAreaPeriods) continue;
    if (std::all_of(last.end() - kQuietAreaPeriods, last.end(),
                    [](const PeriodTotals& period) { return period.Messages == 0; }))
      Board.Trend.QuietAreas.push_back(tallies.Name);
  }
}

}  // namespace

void FillTrends(BoardTallies& board, HistoryRows& rows, const NameRules& rules) {
  TrendBuilder(board, rows, rules).Build();
}

}  // namespace exporter
