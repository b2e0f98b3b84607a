// The parts of the scratch folders that ask GoogleTest about the running test.
#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace suite_test {

std::filesystem::path ScratchFolderForThisTest(std::string_view prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return MakeScratchFolder(std::string(prefix) + "_" + (info != nullptr ? info->name() : "none"));
}

}  // namespace suite_test
