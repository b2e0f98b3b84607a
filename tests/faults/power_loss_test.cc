// The model of what a power loss leaves, on operations written by hand, and a spread of
// the power-loss sweep over a small board: every next start of every program finds the
// state wholly old or wholly new, leaves nothing behind, and counts every message once.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/power_loss_model.h"
#include "tests/faults/power_loss_sweep.h"

namespace faults {
namespace {

using Op = FileOperation;

// A replacement of data/A.DAT as the suite makes one, step by step: the temporary is
// created and written, its data flushed, the folder flushed, then it is renamed and the
// folder flushed again.
const std::vector<Op> kReplacement = {
    {Op::Open, 3, O_CREAT | O_EXCL | O_RDWR, "data/.kvx~A.DAT.7.1", "", ""},
    {Op::Write, 3, 0, "", "", "new"},
    {Op::Flush, 3, 0, "", "", ""},
    {Op::Close, 3, 0, "", "", ""},
    {Op::Open, 4, O_DIRECTORY | O_RDONLY, "data", "", ""},
    {Op::Flush, 4, 0, "", "", ""},
    {Op::Rename, -1, 0, "data/.kvx~A.DAT.7.1", "data/A.DAT", ""},
    {Op::Flush, 4, 0, "", "", ""},
};

std::string Show(const StateChanges& changes) {
  std::string text;
  for (const auto& [name, bytes] : changes) text += name + "=" + (bytes ? *bytes : "(gone)") + " ";
  return text;
}

TEST(PowerLossModel, OnlyFlushedDataAndFlushedFolderEntriesSurvive) {
  const std::string temp = "data/.kvx~A.DAT.7.1";
  struct Case {
    size_t Applied;  // operations of kReplacement before the crash
    CrashFamily Family;
    std::string State;
  };
  const Case cases[] = {
      {2, CrashFamily::Flushed, ""},  // the entry was never flushed
      {2, CrashFamily::Everything, temp + "=new "},
      {2, CrashFamily::RenamesKept, temp + "= "},  // the entry without its data
      {4, CrashFamily::Flushed, ""},               // data flushed, entry not
      {4, CrashFamily::RenamesKept, temp + "=new "},
      {6, CrashFamily::Flushed, temp + "=new "},  // both on the disk
      {7, CrashFamily::Flushed, temp + "=new "},  // the rename not yet
      {7, CrashFamily::Everything, "data/A.DAT=new "},
      {8, CrashFamily::Flushed, "data/A.DAT=new "},
  };
  for (const Case& c : cases) {
    BoardModel model({{"data/A.DAT", "old"}}, {"", "data"});
    for (size_t k = 0; k < c.Applied; ++k) model.Apply(kReplacement[k]);
    EXPECT_EQ(Show(model.CrashState(c.Family)), c.State)
        << c.Applied << " operations, " << CrashFamilyName(c.Family);
  }
}

// A mix keeps the order of each name's operations: a rename never lands without the
// create of its temporary, nor an unlink of a name before that name's rename.
TEST(PowerLossModel, MixesKeepEachNamesOrder) {
  const std::vector<Op> operations = {
      {Op::Open, 3, O_CREAT | O_RDWR, "data/.kvx~A.DAT.7.1", "", ""},
      {Op::Write, 3, 0, "", "", "new"},
      {Op::Flush, 3, 0, "", "", ""},
      {Op::Open, 5, O_CREAT | O_RDWR, "data/.kvx~B.DAT.7.2", "", ""},
      {Op::Rename, -1, 0, "data/.kvx~A.DAT.7.1", "data/A.DAT", ""},
      {Op::Unlink, -1, 0, "data/A.DAT", "", ""},
  };
  BoardModel model({{"data/A.DAT", "old"}}, {"", "data"});
  for (const Op& operation : operations) model.Apply(operation);
  ASSERT_EQ(model.UnflushedFolderOperations(), 4u);
  const std::set<std::string> allowed = {
      "",                          // nothing of it
      "data/.kvx~A.DAT.7.1=new ",  // the create
      "data/.kvx~B.DAT.7.2= ",     // the other create
      "data/.kvx~A.DAT.7.1=new data/.kvx~B.DAT.7.2= ",
      "data/A.DAT=new ",
      "data/.kvx~B.DAT.7.2= data/A.DAT=new ",  // and the rename
      "data/A.DAT=(gone) ",
      "data/.kvx~B.DAT.7.2= data/A.DAT=(gone) ",  // and the unlink
  };
  std::set<std::string> seen;
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    const std::string state = Show(model.CrashState(CrashFamily::Mixed, seed));
    EXPECT_TRUE(allowed.contains(state)) << "seed " << seed << ": " << state;
    seen.insert(state);
  }
  EXPECT_GE(seen.size(), 5u) << "the seeds choose too little";
}

TEST(PowerLossSweepTest, SpreadOfCrashStatesLeavesOldOrNewState) {
  const PowerLossSweep sweep = RunPowerLossSweep(/*full=*/false, /*stride=*/8, /*workers=*/4);
  size_t stopped = 0, pidCases = 0;
  for (size_t i = 0; i < sweep.Cases.size(); ++i) {
    for (bool s : sweep.Outcomes[i].Stopped) stopped += s;
    pidCases += sweep.Cases[i].PidReused;
  }
  EXPECT_GT(sweep.Cases.size(), 100u) << PowerLossSummary(sweep);
  EXPECT_GT(stopped, 0u) << "no state with a lost temporary after a rename was tried";
  EXPECT_GT(pidCases, 0u);
  EXPECT_EQ(WrongStartCount(sweep), 0u) << PowerLossSummary(sweep);
}

}  // namespace
}  // namespace faults
