/*
 * Works on real files in a scratch folder. The first test fills an inbound folder and checks which
 * names new packets get and that older contents survive; the second checks the exact line with
 * which each kind of unusable folder stops the program.
 */
#include "exporter/packet/packet_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "exporter/packet/packet_stop.h"
#include "tests/support/expected_stop.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace exporter {
namespace {

TEST(PacketFileTest, TheFirstFreeNameIsTakenAndNoFileIsWrittenOver) {
  suite_test::ScratchFolder folder;
  std::filesystem::create_directory("inbound");
  suite_test::PutFile("inbound/5f3a21c0.pkt", "older packet");
  // An upper case name must count as taken too, although a host file system may tell the two
  // spellings apart.
  suite_test::PutFile("inbound/5F3A21C1.PKT", "older, upper case");
  EXPECT_EQ(PacketName(0x5f3a21c0), "5f3a21c0.pkt");
  // 5f3a21c0 and 5f3a21c1 are both in use, so the third try succeeds.
  EXPECT_EQ(PutPacket("inbound", "new packet", 0x5f3a21c0), "5f3a21c2.pkt");
  EXPECT_EQ(suite_test::FileText("inbound/5f3a21c0.pkt"), "older packet");
  EXPECT_EQ(suite_test::FileText("inbound/5F3A21C1.PKT"), "older, upper case");
  EXPECT_EQ(suite_test::FileText("inbound/5f3a21c2.pkt"), "new packet");
  // Comparing the whole folder also shows that no temporary file stays behind.
  EXPECT_EQ(suite_test::AllEntriesOf("inbound"),
            (std::set<std::string>{"5f3a21c0.pkt", "5F3A21C1.PKT", "5f3a21c2.pkt"}));
  // The names come round after ffffffff.
  EXPECT_EQ(PutPacket("inbound/", "last", 0xffffffff), "ffffffff.pkt");
  // The call above has used up ffffffff, so the second try adds 1 and 32-bit arithmetic gives 0.
  EXPECT_EQ(PutPacket("inbound", "wrapped", 0xffffffff), "00000000.pkt");
}

TEST(PacketFileTest, AFolderThatTakesNoPacketIsNamed) {
  suite_test::ScratchFolder folder;
  std::filesystem::permissions(".", std::filesystem::perms(0755));  // for the unprivileged
  std::filesystem::create_directory("inbound");
  std::filesystem::create_directory("locked");
  // Takes away write but leaves read and search, so this folder is found and fails only at the
  // last check.
  std::filesystem::permissions("locked", std::filesystem::perms(0555));
  suite_test::PutFile("plain", "a file");
  // The good folder comes first: a stop here would end the test program itself.
  CheckPacketFolder("inbound");  // returns
  struct Case {
    const char* Folder;
    const char* Line;
  };
  const Case cases[] = {
      {"missing", "^korvastat: the packet folder missing does not exist\n$"},
      {"inbound/deeper", "^korvastat: the packet folder inbound/deeper does not exist\n$"},
      {"plain", "^korvastat: the packet folder plain is no folder\n$"},
      {"locked", "^korvastat: the packet folder locked is not writable\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Folder);
    // Privileges are dropped inside the stopping code because root passes the write check whatever
    // the mode bits say, and the "locked" row would then not stop.
    suite_test::ExpectStop(
        kPacketInputExitCode,
        [&] {
          suite_test::DropPrivileges();
          CheckPacketFolder(c.Folder);
        },
        suite_test::ErrorsMatching(c.Line));
  }
  std::filesystem::permissions("locked", std::filesystem::perms(0755));
}

}  // namespace
}  // namespace exporter
