// The error-stop check of a program run for the test binaries, with the output shown on
// failure.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "tests/fixture_writer/run_program.h"

namespace fixture {

// `before`, then nothing but the run-time error line of error `number`.
inline testing::AssertionResult ErrorStopAfter(std::string_view output, std::string_view before,
                                               int number) {
  if (IsErrorStopAfter(output, before, number)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "output was: \"" << output << "\"";
}

}  // namespace fixture
