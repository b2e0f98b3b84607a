#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<uint8_t>(k * 7 + k / 4096);
  return bytes;
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  File file = Create(name);
  Write(file, bytes);
  Close(file);
}

// Looks that cross pieces and come back to pieces let go give the file's bytes.
TEST(MappedFileTest, GivesTheFileBytesWithinAndAcrossPiecesAfterLettingGo) {
  suite_test::ScratchFolder folder("mapped_file");
  const std::vector<uint8_t> bytes = Pattern(5 * 65536 + 300);
  WriteFile("DATA.BIN", bytes);
  File file = OpenReadOnly("DATA.BIN");
  MappedFile map = MappedFile::Map(file, 1);
  ASSERT_FALSE(map.Empty());
  EXPECT_EQ(map.Length(), bytes.size());
  struct Look {
    size_t Offset, Count;
  };
  const Look looks[] = {{0, 512},      {65536 - 100, 200}, {4 * 65536, 65536 + 300},
                        {10, 1},       {3 * 65536, 512},   {65536 - 100, 200},
                        {bytes.size() - 1, 1}, {0, bytes.size()}};
  for (int round = 0; round < 2; ++round) {
    for (const Look& look : looks) {
      const std::span<const uint8_t> seen = map.Bytes(look.Offset, look.Count);
      ASSERT_EQ(seen.size(), look.Count);
      EXPECT_TRUE(std::equal(seen.begin(), seen.end(), bytes.data() + look.Offset))
          << look.Offset << " " << look.Count;
    }
  }
  MappedFile moved = std::move(map);
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(moved.Bytes(70000, 1).front(), bytes[70000]);
  Close(file);
}

TEST(MappedFileTest, EmptyFileGivesNoMapping) {
  suite_test::ScratchFolder folder("mapped_file_empty");
  WriteFile("EMPTY.BIN", {});
  File file = OpenReadOnly("EMPTY.BIN");
  EXPECT_TRUE(MappedFile::Map(file, 4).Empty());
  Close(file);
  EXPECT_TRUE(MappedFile::Map(File(), 4).Empty());
}

}  // namespace
}  // namespace dos
