// Helpers for the test binaries that need GoogleTest itself: scratch folders named
// after the running test, and the error-stop check with the output shown on failure.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/run_program.h"

namespace fixture {

// A fresh scratch folder named `prefix`, "_" and the name of the running test.
inline std::filesystem::path ScratchFolderForThisTest(std::string_view prefix) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return MakeScratchFolder(std::string(prefix) + "_" + info->name());
}

// `before`, then nothing but the run-time error line of error `number`.
inline testing::AssertionResult ErrorStopAfter(std::string_view output, std::string_view before,
                                               int number) {
  if (IsErrorStopAfter(output, before, number)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "output was: \"" << output << "\"";
}

}  // namespace fixture
