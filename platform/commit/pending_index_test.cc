// The index of pending replacements answers as a walk of the list in order would: the
// exact name first, else the first added of those equal without regard to case.
#include "platform/commit/pending_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/commit/pending_replacements.h"

namespace dos::internal {
namespace {

std::vector<Pending> ListOf(std::vector<std::string> targets) {
  std::vector<Pending> list;
  for (std::string& target : targets) list.push_back({std::move(target), "", -1, -1, ""});
  return list;
}

TEST(PendingIndex, AnswersAsAWalkOfTheListWould) {
  const std::vector<Pending> list = ListOf({"data/GENERALC.DAT", "data/generalc.dat",
                                            "data/Sysop.DAT", "reports/Sysop.DAT", "korvan.num"});
  PendingIndex index;
  index.Rebuild(list);
  struct Case {
    const char* Folder;
    const char* Name;
    std::optional<size_t> Found;
  };
  const Case cases[] = {
      {"data", "generalc.dat", 1},  // exact wins over the earlier case match
      {"data", "GeneralC.Dat", 0},  // else the first added
      {"data", "SYSOP.DAT", 2},
      {"reports", "sysop.dat", 3},  // each folder its own
      {".", "KORVAN.NUM", 4},
      {"data", "korvan.num", std::nullopt},
      {"lists", "Sysop.DAT", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(index.InFolder(c.Folder, c.Name), c.Found) << c.Folder << "/" << c.Name;
  EXPECT_EQ(index.ByTarget("reports/Sysop.DAT"), 3u);
  EXPECT_EQ(index.ByTarget("reports/SYSOP.DAT"), std::nullopt);
  // One leaves the list: the places after it move up.
  std::vector<Pending> shorter = list;
  shorter.erase(shorter.begin());
  index.Rebuild(shorter);
  EXPECT_EQ(index.InFolder("data", "GeneralC.Dat"), 0u);
  EXPECT_EQ(index.ByTarget("korvan.num"), 3u);
}

}  // namespace
}  // namespace dos::internal
