// Pinmark end to end: korvanex.cfg and MSGINFO.BBS written in a scratch folder, the
// built program run there, korvan.num and the screen lines compared whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/fixture_writer/gtest_support.h"
#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A MSGINFO.BBS record; the 200 board counts hold bytes that must not be read.
std::vector<uint8_t> MessageInfoBytes(uint16_t low, uint16_t high, uint16_t total) {
  std::vector<uint8_t> bytes(406, 0xAB);
  const uint16_t words[] = {low, high, total};
  for (size_t i = 0; i < 3; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  return bytes;
}

std::string SuccessOutput(uint16_t low, uint16_t high, uint16_t total) {
  return "\nTavo Oskel's little Pinmark utility for KORVANEX.\n\n"
         "Low msg = " +
         std::to_string(low) +
         "\n"
         "High msg = " +
         std::to_string(high) +
         "\n"
         "Number = " +
         std::to_string(total) +
         "\n"
         "\nKORVANEX Last-read pointer set at message number " +
         std::to_string(high) + "\n";
}

using suite_test::EntriesOf;

const std::vector<uint8_t> kOldPointer = {0x34, 0x12, 0x99};  // 3 bytes: replaced whole

class PinmarkTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder = suite_test::ScratchFolderForThisTest("pinmark");
    fs::create_directories(Folder / "msgbase");
    WriteConfig("msgbase");
  }

  void WriteConfig(const std::string& messageBasePath) {
    shared::ConfigRecord config = fixture::TestConfig();
    config.MessageBasePath.Assign(messageBasePath);
    fixture::WriteConfig(Folder / "korvanex.cfg", config);
  }
  fs::path MessageInfoFile() const { return Folder / "msgbase" / "MSGINFO.BBS"; }
  fs::path PointerFile() const { return Folder / "korvan.num"; }
  void WriteInfo(uint16_t low, uint16_t high, uint16_t total) {
    fixture::WriteBytes(MessageInfoFile(), MessageInfoBytes(low, high, total));
  }
  fixture::ProgramResult Run() { return fixture::RunProgram("pinmark", {}, Folder); }
  // As a user who owns the folder but is not root, so that permission bits count.
  fixture::ProgramResult RunWithoutPrivileges() {
    fixture::HandToUnprivilegedUser(Folder);
    return fixture::RunProgramUnprivileged("pinmark", {}, Folder);
  }
  std::vector<uint8_t> Pointer() const { return suite_test::ReadBytes(PointerFile()); }

  fs::path Folder;
};

struct CounterCase {
  uint16_t Low, High, Total;
  std::vector<uint8_t> ExpectedPointer;
};

TEST_F(PinmarkTest, ShowsTheCountersAndStoresHighMessage) {
  const CounterCase cases[] = {
      {1, 120, 120, {0x78, 0x00}},
      {0, 0, 0, {0x00, 0x00}},              // an empty base sets the pointer to 0
      {32768, 40000, 65535, {0x40, 0x9C}},  // shown unsigned, never negative
      {500, 65535, 3, {0xFF, 0xFF}},
      {258, 513, 256, {0x01, 0x02}},  // both bytes, low byte first
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(SuccessOutput(c.Low, c.High, c.Total));
    WriteInfo(c.Low, c.High, c.Total);
    fixture::WriteBytes(PointerFile(), kOldPointer);
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, SuccessOutput(c.Low, c.High, c.Total));
    EXPECT_EQ(Pointer(), c.ExpectedPointer);
  }
  EXPECT_EQ(EntriesOf(Folder), (std::set<std::string>{"korvan.num", "korvanex.cfg", "msgbase"}));
}

// Pinmark never writes the message base: one that nobody may write is read, by root
// and by a user who may only read it.
TEST_F(PinmarkTest, MessageBaseThatMayOnlyBeReadIsRead) {
  WriteInfo(1, 120, 120);
  ASSERT_EQ(chmod(MessageInfoFile().c_str(), 0444), 0);
  ASSERT_EQ(chmod((Folder / "msgbase").c_str(), 0555), 0);
  for (bool unprivileged : {false, true}) {
    SCOPED_TRACE(unprivileged ? "unprivileged" : "as the test's user");
    fs::remove(PointerFile());
    fixture::ProgramResult result = unprivileged ? RunWithoutPrivileges() : Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(result.Errors, "");
    EXPECT_EQ(result.Output, SuccessOutput(1, 120, 120));
    EXPECT_EQ(Pointer(), (std::vector<uint8_t>{0x78, 0x00}));
  }
  chmod((Folder / "msgbase").c_str(), 0755);
}

TEST_F(PinmarkTest, RunningTwiceWritesTheSameTwoBytes) {
  WriteInfo(1, 3000, 3000);
  ASSERT_FALSE(fs::exists(PointerFile()));
  fixture::ProgramResult first = Run();
  std::vector<uint8_t> afterFirst = Pointer();
  fixture::ProgramResult second = Run();
  EXPECT_EQ(first.ExitCode, 0);
  EXPECT_EQ(second.ExitCode, 0);
  EXPECT_EQ(afterFirst, (std::vector<uint8_t>{0xB8, 0x0B}));
  EXPECT_EQ(Pointer(), afterFirst);
  EXPECT_EQ(second.Output, first.Output);
}

TEST_F(PinmarkTest, MessageBasePathIsJoinedAsItStands) {
  // Each directory is followed by "\MSGINFO.BBS" as it stands: a trailing backslash
  // makes two in a row, and the new-file default names drive C: (dosdevices/c:).
  fs::create_directories(Folder / "dosdevices" / "c:" / "ra" / "msgbase");
  fixture::WriteBytes(Folder / "dosdevices" / "c:" / "ra" / "msgbase" / "msginfo.bbs",
                      MessageInfoBytes(7, 77, 70));
  WriteInfo(1, 10, 10);
  fixture::WriteBytes(Folder / "MSGINFO.BBS", MessageInfoBytes(3, 33, 30));
  const struct {
    std::string Path;
    uint16_t Low, High, Total;
  } cases[] = {
      {"msgbase", 1, 10, 10},         {"msgbase\\", 1, 10, 10}, {"C:\\RA\\MSGBASE\\", 7, 77, 70},
      {"c:\\ra\\msgbase", 7, 77, 70}, {"", 3, 33, 30},  // an empty setting is the working folder,
                                                        // never the host's root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    WriteConfig(c.Path);
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, SuccessOutput(c.Low, c.High, c.Total));
    EXPECT_EQ(Pointer(), (std::vector<uint8_t>{static_cast<uint8_t>(c.High), 0x00}));
  }
}

TEST_F(PinmarkTest, ConfigurationOfAtLeast276BytesIsRead) {
  WriteInfo(1, 42, 42);
  std::vector<uint8_t> config = suite_test::ReadBytes(Folder / "korvanex.cfg");
  ASSERT_EQ(config.size(), 276u);
  for (size_t size : {size_t{276}, size_t{277}, size_t{300}}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bytes = config;
    bytes.resize(size, 0xEE);
    fixture::WriteBytes(Folder / "korvanex.cfg", bytes);
    fs::remove(PointerFile());
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, SuccessOutput(1, 42, 42));
    EXPECT_EQ(Pointer(), (std::vector<uint8_t>{42, 0}));
  }
}

TEST_F(PinmarkTest, ConfigurationMissingOrShortLeavesThePointerAlone) {
  WriteInfo(1, 42, 42);
  std::vector<uint8_t> config = suite_test::ReadBytes(Folder / "korvanex.cfg");
  const struct {
    const char* Title;
    int Size;  // -1: no korvanex.cfg
    int ExpectedExit;
    std::string ExpectedOutput;
  } cases[] = {
      {"missing", -1, 5, "\nKORVANEX.CFG Not found, exiting errorlevel 5\n"},
      {"empty", 0, 10, "\nConfiguration Incorrect, exiting errorlevel 10\n"},
      {"one byte short", 275, 10, "\nConfiguration Incorrect, exiting errorlevel 10\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    fs::remove(Folder / "korvanex.cfg");
    if (c.Size >= 0)
      fixture::WriteBytes(Folder / "korvanex.cfg",
                          std::vector<uint8_t>(config.begin(), config.begin() + c.Size));
    fixture::WriteBytes(PointerFile(), kOldPointer);
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, c.ExpectedExit);
    EXPECT_EQ(result.Output, c.ExpectedOutput);
    EXPECT_EQ(Pointer(), kOldPointer);
  }
}

TEST_F(PinmarkTest, UnreadableMessageInfoLeavesThePointerAsItWas) {
  const struct {
    const char* Title;
    int InfoSize;         // -1: no MSGINFO.BBS
    bool InfoUnreadable;  // for a user who is not root
    bool FolderMissing;
    int ExpectedExit;
    std::string Cause;  // the end of the line on standard error
  } cases[] = {
      {"MSGINFO.BBS missing", -1, false, false, 2,
       "file not found: there is no file MSGINFO.BBS in @/msgbase"},
      {"message base folder missing", -1, false, true, 3,
       "path not found: there is no folder msgbase in @"},
      {"MSGINFO.BBS unreadable", 406, true, false, 5,
       "access denied: Permission denied -- check the permissions of the file and of its "
       "folders for this user"},
      {"MSGINFO.BBS empty", 0, false, false, 100,
       "a record ends early: the file has 0 bytes, and a record of 406 bytes at offset 0 runs "
       "past its end (damaged or cut short?)"},
      {"MSGINFO.BBS one byte short", 405, false, false, 100,
       "a record ends early: the file has 405 bytes, and a record of 406 bytes at offset 0 "
       "runs past its end (damaged or cut short?)"},
  };
  const std::string here = fs::canonical(Folder).string();
  for (bool pointerPresent : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Title) + (pointerPresent ? ", korvan.num present" : ""));
      fs::remove_all(Folder / "msgbase");
      fs::remove(PointerFile());
      if (!c.FolderMissing) fs::create_directories(Folder / "msgbase");
      if (c.InfoSize >= 0) {
        std::vector<uint8_t> info = MessageInfoBytes(1, 42, 42);
        info.resize(static_cast<size_t>(c.InfoSize));
        fixture::WriteBytes(MessageInfoFile(), info);
        if (c.InfoUnreadable) chmod(MessageInfoFile().c_str(), 0);
      }
      if (pointerPresent) fixture::WriteBytes(PointerFile(), kOldPointer);
      fixture::ProgramResult result = c.InfoUnreadable ? RunWithoutPrivileges() : Run();
      EXPECT_EQ(result.ExitCode, c.ExpectedExit);
      EXPECT_TRUE(fixture::ErrorStopAfter(result.Output, "", c.ExpectedExit));
      const std::string cause = suite_test::WithFolder(c.Cause, here);
      EXPECT_EQ(result.Errors,
                "pinmark: " + std::string(c.ExpectedExit == 100 ? "can't read" : "can't open") +
                    " msgbase\\MSGINFO.BBS (" + here + "/msgbase/MSGINFO.BBS): " + cause + "\n");
      std::set<std::string> expected = {"korvanex.cfg"};
      if (!c.FolderMissing) expected.insert("msgbase");
      if (pointerPresent) {
        expected.insert("korvan.num");
        EXPECT_EQ(Pointer(), kOldPointer);
      }
      EXPECT_EQ(EntriesOf(Folder), expected);
      if (c.InfoSize >= 0) chmod(MessageInfoFile().c_str(), 0644);
    }
  }
}

TEST_F(PinmarkTest, ReadOnlyPointerFileIsNotReplaced) {
  WriteInfo(1, 42, 42);
  fixture::WriteBytes(PointerFile(), kOldPointer);
  chmod(PointerFile().c_str(), 0444);
  fixture::ProgramResult result = Run();
  chmod(PointerFile().c_str(), 0644);
  EXPECT_EQ(result.ExitCode, 5);
  EXPECT_TRUE(fixture::ErrorStopAfter(result.Output, "", 5));
  EXPECT_EQ(Pointer(), kOldPointer);
  EXPECT_EQ(EntriesOf(Folder), (std::set<std::string>{"korvan.num", "korvanex.cfg", "msgbase"}));
}

TEST_F(PinmarkTest, RealBoardsSetThePointerToTheirNewestMessage) {
  // Written by two other Hudson writers; one of them names its files in lower case.
  const struct {
    const char* Fixture;
    uint16_t Low, High, Total;
  } cases[] = {
      {"mk-3000", 1, 3000, 3000},
      {"golded-120", 0, 120, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    fs::path source = fs::path(REAL_BOARDS_DIR) / c.Fixture;
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    fs::copy(source / "korvanex.cfg", Folder / "korvanex.cfg");
    fs::copy(source / "msgbase", Folder / "msgbase");
    for (const auto& entry : fs::recursive_directory_iterator(Folder))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    fixture::ProgramResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, SuccessOutput(c.Low, c.High, c.Total));
    EXPECT_EQ(Pointer(), (std::vector<uint8_t>{static_cast<uint8_t>(c.High & 0xFF),
                                               static_cast<uint8_t>(c.High >> 8)}));
  }
}

}  // namespace
