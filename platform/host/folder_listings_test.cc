// One listing per folder: it answers every lookup once it is read, and it follows what
// the layer itself creates, renames into place and removes there.
#include "platform/host/folder_listings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/commit/intent_record.h"
#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/names/dos_names.h"
#include "platform/run/orphaned_temps.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using suite_test::ScratchFolder;

// Listings kept for one test, dropped after it, whatever it does.
struct KeptListings {
  KeptListings() { KeepFolderListings(true); }
  ~KeptListings() { KeepFolderListings(false); }
};

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

std::string Resolved(std::string_view dosName) {
  ResolvedName name = ResolveDosName(dosName);
  return name.Exists ? name.HostPath : "(none)";
}

TEST(FolderListings, FollowWhatTheLayerCreatesCommitsAndRemoves) {
  ScratchFolder folder;
  fs::create_directory("data");
  Touch("data/Old.dat");
  KeptListings kept;
  EXPECT_EQ(Resolved("DATA\\OLD.DAT"), "./data/Old.dat");
  EXPECT_EQ(Resolved("data\\new.dat"), "(none)");  // the folder is listed now

  File closed = Create("DATA\\NEW.DAT");
  Close(closed);
  EXPECT_EQ(Resolved("data\\new.dat"), "./data/NEW.DAT");

  EXPECT_EQ(Resolved("DATA/./new.dat"), "./data/./NEW.DAT");
  File pending = Create("data/./Third.DAT");  // another spelling of the same folder
  CloseDeferred(pending);
  EXPECT_EQ(Resolved("DATA/./THIRD.DAT"), "./data/./Third.DAT");
  CommitReplacements();
  EXPECT_EQ(Resolved("DATA\\third.dat"), "./data/Third.DAT");
  EXPECT_EQ(Resolved(kIntentRecordName), "(none)") << "the intent record is gone again";
  EXPECT_TRUE(fs::exists("data/Third.DAT"));
}

// An entry made behind the layer's back is not seen while the listing is kept: the run
// lock keeps the suite's other programs out, and the lookups cost no call of the host.
// Without kept listings every lookup looks afresh; the directory search always does.
TEST(FolderListings, AreReadOnceAndDroppedOnRequest) {
  ScratchFolder folder;
  fs::create_directory("data");
  std::string found;
  {
    KeptListings kept;
    EXPECT_EQ(Resolved("DATA\\LATE.DAT"), "(none)");
    Touch("data/late.dat");
    EXPECT_EQ(Resolved("DATA\\LATE.DAT"), "(none)");
    EXPECT_TRUE(FindFirst("DATA\\LATE.DAT", false, found));
    EXPECT_EQ(found, "LATE.DAT");
    EXPECT_EQ(Resolved("DATA\\LATE.DAT"), "./data/late.dat") << "listed anew by FindFirst";
  }
  fs::remove("data/late.dat");
  EXPECT_EQ(Resolved("DATA\\LATE.DAT"), "(none)");
  Touch("data/Late.DAT");
  EXPECT_EQ(Resolved("DATA\\LATE.DAT"), "./data/Late.DAT");
}

// The first case-insensitive match in byte order wins, and stays the winner when another
// spelling goes or comes; temporary files never match.
TEST(FolderListings, CaseInsensitiveMatchesInByteOrder) {
  ScratchFolder folder;
  Touch("tally.DAT");
  Touch("Tally.dat");
  Touch(".kvx~TALLY.X.1.1");
  KeptListings kept;
  EXPECT_EQ(Resolved("TALLY.DAT"), "./Tally.dat");
  EXPECT_EQ(Resolved("tally.DAT"), "./tally.DAT");  // an exact match first
  EXPECT_EQ(Resolved(".KVX~TALLY.X.1.1"), "(none)");
  File replaced = Create("TALLY.DAT");
  Close(replaced);
  EXPECT_EQ(Resolved("TALLY.DAT"), "./Tally.dat");
  EXPECT_EQ(suite_test::AllEntriesOf("."),
            (std::set<std::string>{".kvx~TALLY.X.1.1", "Tally.dat", "tally.DAT"}));
}

// What a listing answers for a name: the entry as it is spelt, no entry, or nothing at
// all when it can't tell, so that the lookup looks for itself and never takes a folder it
// could not list for an empty one.
TEST(FolderListings, AnswerFoundAbsentOrUnknown) {
  using Answer = internal::ListedEntry::Answer;
  ScratchFolder folder;
  fs::create_directory("data");
  Touch("data/Tally.DAT");
  Touch("data/.kvx~TALLY.DAT.1.1");
  struct Case {
    const char* Label;
    bool Kept;
    const char* Folder;
    const char* Name;
    Answer What;
    const char* Found;
  };
  const Case cases[] = {
      {"the exact name", true, "data", "Tally.DAT", Answer::Found, "Tally.DAT"},
      {"another case", true, "data", "TALLY.dat", Answer::Found, "Tally.DAT"},
      {"no such entry", true, "data", "other.dat", Answer::Absent, ""},
      {"a temporary file is passed over", true, "data", ".kvx~TALLY.DAT.1.1", Answer::Absent, ""},
      {"a folder that can't be listed", true, "missing", "Tally.DAT", Answer::Unknown, ""},
      {"no listings kept", false, "data", "Tally.DAT", Answer::Unknown, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    KeepFolderListings(c.Kept);
    const internal::ListedEntry listed = internal::LookUpListed(c.Folder, c.Name);
    EXPECT_EQ(listed.What, c.What);
    EXPECT_EQ(listed.Name, c.Found);
  }
  KeepFolderListings(false);
}

}  // namespace
}  // namespace dos
