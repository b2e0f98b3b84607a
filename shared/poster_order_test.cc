#include "shared/poster_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shared {
namespace {

struct Poster {
  std::string Name;
  std::string Address;
  uint16_t Posts;
  uint16_t TextBlocks;
};

std::vector<PosterRecord> Records(const std::vector<Poster>& posters) {
  std::vector<PosterRecord> records(posters.size());
  for (size_t k = 0; k < posters.size(); ++k) {
    records[k].Name.Assign(posters[k].Name);
    records[k].Address.Assign(posters[k].Address);
    records[k].Posts = posters[k].Posts;
    records[k].TextBlocks = posters[k].TextBlocks;
  }
  return records;
}

std::string Names(std::span<const PosterRecord> records) {
  std::string names;
  for (const PosterRecord& record : records) names += record.Name.Text() + " ";
  return names;
}

TEST(PosterOrderTest, SortsBySortOrderOfTheExactQuicksort) {
  struct SortCase {
    std::vector<Poster> Input;
    std::string Expected;  // names in record order after the sort
  };
  const std::vector<SortCase> cases = {
      {{{"ten", "", 10, 0}, {"three", "", 3, 0}, {"seven", "", 7, 0}}, "three seven ten "},
      // Equal counts are not kept in their order: these steps reverse three equals...
      {{{"a", "", 5, 0}, {"b", "", 5, 0}, {"c", "", 5, 0}}, "c b a "},
      // ...and put these pairs of equals in an order no stable sort gives.
      {{{"a", "", 2, 0}, {"b", "", 1, 0}, {"c", "", 2, 0}, {"d", "", 1, 0}}, "d b a c "},
      // Posts compare unsigned: 40000 and 65535 are large, not negative.
      {{{"big", "", 40000, 0}, {"small", "", 100, 0}, {"max", "", 65535, 0}, {"zero", "", 0, 0}},
       "zero small big max "},
      {{{"only", "", 1, 0}}, "only "},
  };
  for (const SortCase& c : cases) {
    std::vector<PosterRecord> records = Records(c.Input);
    SortPosters(records);
    EXPECT_EQ(Names(records), c.Expected);
  }
}

TEST(PosterOrderTest, SortMovesWholeRecordsAndOnlyThoseGiven) {
  std::vector<PosterRecord> records = Records(
      {{"w", "1:1/1", 9, 90}, {"x", "2:2/2", 5, 50}, {"y", "3:3/3", 1, 10}, {"z", "4:4/4", 0, 0}});
  SortPosters(std::span(records).subspan(1, 2));
  EXPECT_EQ(Names(records), "w y x z ");
  EXPECT_EQ(records[1].Address.Text(), "3:3/3");
  EXPECT_EQ(records[1].TextBlocks, 10);
  EXPECT_EQ(records[2].Posts, 5);
  EXPECT_EQ(records[2].Address.Text(), "2:2/2");
}

// A full table of equal counts ends in the order the steps give, every record once; one
// record more than a table holds is left alone.
TEST(PosterOrderTest, FullTableSortsAndAnOverfullOneIsLeftAlone) {
  std::vector<PosterRecord> records(kPosterCapacity);
  for (size_t k = 0; k < records.size(); ++k) {
    records[k].Posts = static_cast<uint16_t>(k % 3);
    records[k].TextBlocks = static_cast<uint16_t>(k);
  }
  SortPosters(records);
  std::vector<bool> seen(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    if (k > 0) {
      EXPECT_LE(records[k - 1].Posts, records[k].Posts) << k;
    }
    seen[records[k].TextBlocks] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kPosterCapacity);
  std::vector<PosterRecord> overfull(kPosterCapacity + 1);
  overfull[0].Posts = 9;
  SortPosters(overfull);
  EXPECT_EQ(overfull[0].Posts, 9);
  SortPosters({});
}

}  // namespace
}  // namespace shared
