// korvastat never reads a state that a run of the suite is replacing: it waits for a run
// that holds the lock, and refuses a folder where an interrupted run left its intent record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/commit/intent_record.h"
#include "platform/run/run_lock.h"
#include "tests/exporter/korvastat_runner.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvastat_test::RunKorvastat;

fs::path Board() {
  const fs::path folder = suite_test::ScratchFolderForThisTest("korvastat-quiet");
  fixture::WriteTestFolder(folder, fixture::TestConfig(), {}, {{1, "General"}});
  fixture::WriteTallyFile(folder / "data" / "General.DAT", 740390, {{"Ann", "", 2, 3}});
  return folder;
}

TEST(KorvastatQuietState, IntentRecordOfAnInterruptedRunIsReportedAndNothingIsRead) {
  const std::vector<uint8_t> whole =
      dos::EncodeIntentRecord({{{"./.kvx~korvan.num.999999.1", "./korvan.num"}}});
  const std::vector<uint8_t> torn(whole.begin(),
                                  whole.begin() + static_cast<long>(whole.size() / 2));
  for (const std::vector<uint8_t>& record : {whole, torn}) {
    const fs::path folder = Board();
    fixture::WriteBytes(folder / dos::kIntentRecordName, record);
    const suite_test::FolderSnapshot before = suite_test::WholeSnapshotOf(folder);
    const korvastat_test::Run run = RunKorvastat({"--json"}, folder);
    EXPECT_EQ(run.ExitCode, 11);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(
        run.Err,
        "korvastat: an interrupted KORVANEX run left korvan.int; run KORVANEX to complete it\n");
    EXPECT_EQ(suite_test::WholeSnapshotOf(folder), before)
        << "korvastat completes or discards nothing";
  }
}

TEST(KorvastatQuietState, WaitsWhileAnotherProgramHoldsTheRunLock) {
  const fs::path folder = Board();
  const int fd = open((folder / dos::kRunLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  ASSERT_EQ(pwrite(fd, "4242\n", 5, 0), 5);
  korvastat_test::Run run;
  std::atomic<bool> finished = false;
  std::thread exporter([&] {
    run = RunKorvastat({"--csv"}, folder);
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const bool finishedWhileLocked = finished;
  close(fd);
  exporter.join();
  EXPECT_FALSE(finishedWhileLocked) << "korvastat read while another program held the lock";
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "korvastat waits for the run of another program of the suite (pid 4242) to end.\n");
  EXPECT_NE(run.Out.find("Ann"), std::string::npos) << run.Out;
}

}  // namespace
