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
#include "shared/config_record.h"
#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace cfg::test_support {

namespace fs = std::filesystem;

// korvanex.cfg as a KORVACFG user finds it, written through the fixture writer.
struct StoredConfig {
  std::array<uint8_t, 6> VersionNumber{0x81, 0x33, 0x33, 0x33, 0x33, 0x33};
  std::string VersionLabel = "Version";
  int32_t VersionDate = 727825;
  std::string OperatorName, BoardName, NetAddress = "()", CityAndState;
  int32_t ReportStart = 0;
  std::string MessageBasePath = "C:\\RA\\MSGBASE\\", DataPath = "C:\\RA\\MSGBASE\\";
  std::string AreaListPath = "C:\\RA\\";
  std::string AreaReportPath = "C:\\FD\\STAT\\", SummaryPath = "C:\\FD\\STAT\\";
  uint16_t Reserved274 = 0;
};

inline int32_t Get32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
  return static_cast<int32_t>(value);
}

inline std::string GetText(const std::vector<uint8_t>& bytes, size_t offset) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + bytes.at(offset)));
}

inline std::vector<uint8_t> Encode(const StoredConfig& c) {
  shared::ConfigRecord record;
  record.VersionNumber.Bytes = c.VersionNumber;
  record.VersionLabel.Assign(c.VersionLabel);
  record.VersionDate = c.VersionDate;
  record.OperatorName.Assign(c.OperatorName);
  record.BoardName.Assign(c.BoardName);
  record.NetAddress.Assign(c.NetAddress);
  record.CityAndState.Assign(c.CityAndState);
  record.ReportStart = c.ReportStart;
  record.MessageBasePath.Assign(c.MessageBasePath);
  record.DataPath.Assign(c.DataPath);
  record.AreaListPath.Assign(c.AreaListPath);
  record.AreaReportPath.Assign(c.AreaReportPath);
  record.SummaryPath.Assign(c.SummaryPath);
  record.Reserved274 = c.Reserved274;
  return fixture::EncodeConfig(record);
}

// A file as a form user would have saved it: 1 January 1993, directories on drive C:.
inline StoredConfig SavedConfig() {
  StoredConfig c;
  c.OperatorName = "Joe Sysop";
  c.BoardName = "Test Board";
  c.NetAddress = "2:280/100";
  c.CityAndState = "Springfield";
  c.ReportStart = 728007;
  c.MessageBasePath = "C:\\RA\\MSGBASE";
  c.DataPath = "C:\\RA\\DATA";
  c.AreaListPath = "C:\\RA\\AREAS";
  c.AreaReportPath = "C:\\FD\\STAT";
  c.SummaryPath = "C:\\FD\\STAT";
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
  void WriteStored(const StoredConfig& c) { fixture::WriteBytes(Config(), Encode(c)); }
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
      return ::testing::AssertionFailure() << "column " << column + i << " row " << row
                                           << " has attribute " << int{found} << ", not "
                                           << int{attr};
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace cfg::test_support
