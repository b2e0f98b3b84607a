#include "exporter/packet_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace exporter {
namespace {

TEST(PacketFileTest, TheFirstFreeNameIsTakenAndNoFileIsWrittenOver) {
  suite_test::ScratchFolder folder;
  std::filesystem::create_directory("inbound");
  suite_test::PutFile("inbound/5f3a21c0.pkt", "older packet");
  suite_test::PutFile("inbound/5F3A21C1.PKT", "older, upper case");
  EXPECT_EQ(PacketName(0x5f3a21c0), "5f3a21c0.pkt");
  EXPECT_EQ(PutPacket("inbound", "new packet", 0x5f3a21c0), "5f3a21c2.pkt");
  EXPECT_EQ(suite_test::FileText("inbound/5f3a21c0.pkt"), "older packet");
  EXPECT_EQ(suite_test::FileText("inbound/5F3A21C1.PKT"), "older, upper case");
  EXPECT_EQ(suite_test::FileText("inbound/5f3a21c2.pkt"), "new packet");
  EXPECT_EQ(suite_test::AllEntriesOf("inbound"),
            (std::set<std::string>{"5f3a21c0.pkt", "5F3A21C1.PKT", "5f3a21c2.pkt"}));
  // The names come round after ffffffff.
  EXPECT_EQ(PutPacket("inbound/", "last", 0xffffffff), "ffffffff.pkt");
  EXPECT_EQ(PutPacket("inbound", "wrapped", 0xffffffff), "00000000.pkt");
}

}  // namespace
}  // namespace exporter
