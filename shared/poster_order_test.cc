#include "shared/poster_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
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

// The quicksort's steps as they were first written, on (posts, name) pairs.
void ReferenceSort(std::vector<std::pair<uint16_t, int>>& items, int left, int right) {
  int i = left;
  int j = right;
  const uint16_t x = items[static_cast<size_t>((left + right) / 2)].first;
  do {
    while (items[static_cast<size_t>(i)].first < x) ++i;
    while (items[static_cast<size_t>(j)].first > x) --j;
    if (i <= j) {
      std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (left < j) ReferenceSort(items, left, j);
  if (i < right) ReferenceSort(items, i, right);
}

// Tables of every size up to a full one, with few and many distinct counts: the records
// end in the order of the steps as first written, equal counts included.
TEST(PosterOrderTest, EndsInTheOrderOfTheStepsAsFirstWritten) {
  std::mt19937 random(1776);
  for (const size_t size : {2u, 3u, 4u, 5u, 7u, 16u, 100u, 999u, 1000u, 1024u}) {
    for (const unsigned distinct : {1u, 2u, 3u, 40u, 1000u}) {
      SCOPED_TRACE(std::to_string(size) + " records, " + std::to_string(distinct) + " counts");
      std::vector<PosterRecord> records(size);
      std::vector<std::pair<uint16_t, int>> items(size);
      for (size_t k = 0; k < size; ++k) {
        const auto posts = static_cast<uint16_t>(random() % distinct);
        records[k].Posts = posts;
        records[k].TextBlocks = static_cast<uint16_t>(k);
        items[k] = {posts, static_cast<int>(k)};
      }
      SortPosters(records);
      ReferenceSort(items, 0, static_cast<int>(size) - 1);
      for (size_t k = 0; k < size; ++k)
        ASSERT_EQ(records[k].TextBlocks, items[k].second) << "at " << k;
    }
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
