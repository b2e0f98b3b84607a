// Scratch folders, stored records built byte by byte, and the road of one run, for the
// tests of KORVACFG.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "configurator/config_program.h"
#include "console/console.h"
#include "console/console_testing.h"
#include "shared/config_record.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace cfg::test_support {

namespace fs = std::filesystem;

// korvanex.cfg as a KORVACFG user finds it before any field is filled in: stamp 1.40,
// texts empty but the net address "()", the directories of a DOS installation on drive C:.
// It is written through the fixture writer.
inline shared::ConfigRecord StoredConfig() {
  shared::ConfigRecord c;
  c.VersionNumber.Bytes = {0x81, 0x33, 0x33, 0x33, 0x33, 0x33};
  c.VersionLabel.Assign("Version");
  c.VersionDate = 727825;
  c.NetAddress.Assign("()");
  c.ReportStart = 0;
  c.MessageBasePath.Assign("C:\\RA\\MSGBASE\\");
  c.DataPath.Assign("C:\\RA\\MSGBASE\\");
  c.AreaListPath.Assign("C:\\RA\\");
  c.AreaReportPath.Assign("C:\\FD\\STAT\\");
  c.SummaryPath.Assign("C:\\FD\\STAT\\");
  c.Reserved274 = 0;
  return c;
}

inline int32_t Get32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
  return static_cast<int32_t>(value);
}

inline std::string GetText(const std::vector<uint8_t>& bytes, size_t offset) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + bytes.at(offset)));
}

inline std::vector<uint8_t> Encode(const shared::ConfigRecord& c) {
  return fixture::EncodeConfig(c);
}

// A file as a form user would have saved it: 1 January 1993, directories on drive C:.
inline shared::ConfigRecord SavedConfig() {
  shared::ConfigRecord c = StoredConfig();
  c.OperatorName.Assign("Joe Sysop");
  c.BoardName.Assign("Test Board");
  c.NetAddress.Assign("2:280/100");
  c.CityAndState.Assign("Springfield");
  c.ReportStart = 728007;
  c.MessageBasePath.Assign("C:\\RA\\MSGBASE");
  c.DataPath.Assign("C:\\RA\\DATA");
  c.AreaListPath.Assign("C:\\RA\\AREAS");
  c.AreaReportPath.Assign("C:\\FD\\STAT");
  c.SummaryPath.Assign("C:\\FD\\STAT");
  c.Reserved274 = 0x1234;
  return c;
}

// A scratch folder as the current directory, with a drive C: under dosdevices.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Drive()); }
  fs::path Drive() const { return Folder / "dosdevices" / "c:"; }
  fs::path Config() const { return Folder / "korvanex.cfg"; }
  void MakeFolder(const std::string& relative) { fs::create_directories(Drive() / relative); }
  void MakeFile(const std::string& relative) {
    fs::create_directories((Drive() / relative).parent_path());
    fixture::WriteBytes(Drive() / relative, {1, 2, 3});
  }
  void WriteStored(const shared::ConfigRecord& c) { fixture::WriteBytes(Config(), Encode(c)); }
  std::vector<uint8_t> Stored() const { return suite_test::ReadBytes(Config()); }

  // The road of one run, as main takes it.
  int RunAll(const std::string& keys) {
    StartRun(keys);
    if (LoadOrCreateConfig(Program)) {
      PrepareForm(Program);
      if (RunForm(Program) == FormEnd::Quit) return EndProgram();
      SaveIfChanged(Program);
    }
    ShowClosingWindow(Program);
    return EndProgram();
  }
  void StartRun(const std::string& keys) {
    con::StartMemory(keys);
    con::SetTextAttr(0x07);
    StartScreen(Program);
  }

  suite_test::ScratchFolder Scratch{"korvacfg"};
  const fs::path& Folder = Scratch.Path;
  ConfigProgram Program;
};

// How many entries a folder holds, the run lock's korvan.lck (which stays once made) not
// counted.
inline size_t EntryCount(const fs::path& folder) { return suite_test::EntriesOf(folder).size(); }

// The text of a screen row from `column` for `length` cells.
inline std::string TextAt(int column, int row, int length) {
  return con::RowText(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(length));
}

// Every cell of the text at (column, row) carries `attr`.
inline ::testing::AssertionResult AttrAt(int column, int row, int length, uint8_t attr) {
  for (int i = 0; i < length; ++i) {
    uint8_t found = con::CellAt(column + i, row).Attr;
    if (found != attr) {
      return ::testing::AssertionFailure()
             << "column " << column + i << " row " << row << " has attribute " << int{found}
             << ", not " << int{attr};
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace cfg::test_support
