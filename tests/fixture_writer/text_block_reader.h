// MSGTXT.BBS read block by block, for the tests that look at a base's text the way the
// DOS programs read it; a block beyond the end stops with 100. The file is read in
// windows of 4096 blocks, each at most once, and kept.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"
#include "shared/hudson.h"

namespace fixture {

class TextBlockReader {
 public:
  static TextBlockReader Open(std::string_view messageBasePath,
                              const dos::Site& where = dos::Site::current());
  shared::TextBlock Read(uint32_t blockNumber, const dos::Site& where = dos::Site::current());
  // Two consecutive blocks in one read.
  void ReadPair(uint32_t firstBlockNumber, shared::TextBlock& first, shared::TextBlock& second,
                const dos::Site& where = dos::Site::current());
  void Close(const dos::Site& where = dos::Site::current());

 private:
  // Copies `out.size()` bytes from `offset` on out of the windows.
  void CopyOut(int64_t offset, std::span<uint8_t> out, const dos::Site& where);
  dos::File File;
  int64_t Size = 0;
  std::vector<std::vector<uint8_t>> Windows;  // by window number; empty until read
};

}  // namespace fixture
