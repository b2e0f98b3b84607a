#include "platform/names/dos_names.h"

#include <gtest/gtest.h>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

using suite_test::AllEntriesOf;
using suite_test::FileText;
using suite_test::PutFile;
using suite_test::ScratchFolder;

TEST(ResolveDosName, MatchesEveryComponentWithoutRegardToCase) {
  ScratchFolder folder;
  PutFile("msgbase/msghdr.bbs", "lower");
  PutFile("Data/GENERALD.dat", "tally");
  PutFile("both/abc", "lower");
  PutFile("both/ABC", "upper");
  PutFile("drive/RA/MSGBASE/MSGINFO.BBS", "info");
  std::filesystem::create_directory("dosdevices");
  std::filesystem::create_directory_symlink(folder.Path / "drive", "dosdevices/c:");
  struct Case {
    const char* DosName;
    const char* HostPath;  // nullptr: the name does not exist
    int Error;
  } const cases[] = {
      {"msgbase\\MSGHDR.BBS", "./msgbase/msghdr.bbs", 0},
      {"MSGBASE/msghdr.BBS", "./msgbase/msghdr.bbs", 0},
      {"msgbase\\\\MSGHDR.BBS", "./msgbase/msghdr.bbs", 0},  // a doubled separator
      {"msgbase\\/\\MSGHDR.BBS", "./msgbase/msghdr.bbs", 0},
      {"DATA\\generald.DAT", "./Data/GENERALD.dat", 0},
      {"both\\abc", "./both/abc", 0},  // the exact name wins
      {"both\\Abc", "./both/ABC", 0},  // else the first in byte order
      {"C:\\RA\\MSGBASE\\MSGINFO.BBS", "dosdevices/c:/RA/MSGBASE/MSGINFO.BBS", 0},
      {"c:\\ra\\msgbase\\msginfo.bbs", "dosdevices/c:/RA/MSGBASE/MSGINFO.BBS", 0},
      {"C:\\RA\\MSGBASE\\\\MSGHDR.BBS", nullptr, 0},    // folder there, file not
      {"D:\\RA\\MSGINFO.BBS", nullptr, kPathNotFound},  // no such drive
      {"nowhere\\MSGHDR.BBS", nullptr, kPathNotFound},
  };
  for (const Case& c : cases) {
    ResolvedName name = ResolveDosName(c.DosName);
    EXPECT_EQ(name.Error, c.Error) << c.DosName;
    EXPECT_EQ(name.Exists, c.HostPath != nullptr) << c.DosName;
    if (c.HostPath != nullptr) {
      EXPECT_EQ(name.HostPath, c.HostPath) << c.DosName;
    }
  }
}

// Names out of a damaged configuration: they name nothing, and nothing is harmed.
TEST(ResolveDosName, DamagedNamesFailWithoutHarm) {
  ScratchFolder folder;
  PutFile("msgbase/msghdr.bbs", "x");
  std::string dots;
  for (int i = 0; i < 3000; ++i) dots += "\\.";
  struct Case {
    std::string DosName;
    int Error;
  } const cases[] = {
      {std::string("msg\0base\\MSGHDR.BBS", 19), kPathNotFound},
      {std::string("msgbase\\MSG\0HDR.BBS", 19), kFileNotFound},
      {std::string("msgbase\\MSGHDR.BBS\0", 19), kFileNotFound},
      {std::string(300, 'A') + "\\MSGHDR.BBS", kPathNotFound},
      {"msgbase\\" + std::string(300, 'A'), kFileNotFound},
      {dots + "\\msgbase\\MSGHDR.BBS", kPathNotFound},  // beyond a host path's limit
  };
  for (const Case& c : cases) {
    ResolvedName name = ResolveDosName(c.DosName);
    EXPECT_EQ(name.Error, c.Error) << c.DosName.size();
    File file;
    EXPECT_NE(TryOpenReadWrite(c.DosName, file), 0) << c.DosName.size();
    std::string found;
    EXPECT_FALSE(FindFirst(c.DosName, true, found)) << c.DosName.size();
  }
  EXPECT_EQ(AllEntriesOf("msgbase"), std::set<std::string>{"msghdr.bbs"});
}

TEST(ResolveDosName, AbsoluteHostPathsStayAbsolute) {
  ScratchFolder folder;
  PutFile("x/y.dat", "1");
  std::string absolute = (folder.Path / "X" / "Y.DAT").string();
  ResolvedName name = ResolveDosName(absolute);
  EXPECT_TRUE(name.Exists);
  EXPECT_EQ(name.HostPath, (folder.Path / "x" / "y.dat").string());
}

TEST(Create, OverACaseVariantReplacesThatEntry) {
  ScratchFolder folder;
  PutFile("data/generald.DAT", "old");
  File file = Create("data\\GENERALD.dat");
  Write(file, std::span(reinterpret_cast<const uint8_t*>("new"), 3));
  Close(file);
  EXPECT_EQ(AllEntriesOf("data"), std::set<std::string>{"generald.DAT"});
  EXPECT_EQ(FileText("data/generald.DAT"), "new");
}

TEST(Create, NewFileGetsTheNameAsFormed) {
  ScratchFolder folder;
  std::filesystem::create_directory("reports");
  File file = Create("REPORTS\\SUMMARY.RPT");
  Close(file);
  EXPECT_EQ(AllEntriesOf("reports"), std::set<std::string>{"SUMMARY.RPT"});
}

TEST(FindFirst, ReportsUpperCaseAndHonoursTheAttributeMask) {
  ScratchFolder folder;
  PutFile("msgbase/msghdr.bbs", "x");
  std::filesystem::create_directory("dosdevices");
  std::filesystem::create_directory_symlink(folder.Path, "dosdevices/c:");
  struct Case {
    const char* Name;
    bool AdmitDirectories;
    const char* Found;  // nullptr: nothing found
  } const cases[] = {
      {"MSGBASE", true, "MSGBASE"},
      {"MSGBASE", false, nullptr},
      {"msgbase\\MSGHDR.BBS", false, "MSGHDR.BBS"},
      {"msgbase\\MSGHDR.BBS", true, "MSGHDR.BBS"},
      {"msgbase\\AREAS.BBS", false, nullptr},
      {"C:", true, nullptr},  // a bare drive names no entry
      {"C:\\", true, nullptr},
      {"C:\\MSGBASE", true, "MSGBASE"},
  };
  for (const Case& c : cases) {
    std::string found;
    bool ok = FindFirst(c.Name, c.AdmitDirectories, found);
    EXPECT_EQ(ok, c.Found != nullptr) << c.Name;
    if (ok && c.Found != nullptr) {
      EXPECT_EQ(found, c.Found) << c.Name;
    }
  }
}

}  // namespace
}  // namespace dos
