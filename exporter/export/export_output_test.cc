// A failed write of the export stops naming standard output and the file it went to.
#include "exporter/export/export_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/stop/dos_errors.h"
#include "tests/support/expected_stop.h"

namespace exporter {
namespace {

TEST(ExportOutputTest, FullDiskStopNamesStandardOutputAndItsFile) {
  suite_test::ExpectStop(
      dos::kDiskFull,
      [] {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full < 0 || dup2(full, STDOUT_FILENO) < 0) _exit(1);
        dos::SetErrorLineWriter(WriteMessageLine);
        WriteStandardOutput("{\"areas\":[]}\n");
      },
      suite_test::ErrorsMatching("^Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n[a-z_]+: "
                                 "can't write standard output \\(/dev/full\\): disk full: "));
}

}  // namespace
}  // namespace exporter
