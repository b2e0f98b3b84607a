// The message base read back the plain way, for tests that check what a board holds:
// MSGHDR.BBS in file order, MSGTXT.BBS block by block. Every failure is the run-time
// error stop. The programs read the base their own way (reporter/message_base.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"
#include "shared/hudson.h"

namespace fixture {

using shared::MessageHeader;
using shared::TextBlock;

// MSGHDR.BBS read in file order. The end is found by comparing the read position with
// the file size before each read, so an incomplete last header stops with 100.
class HeaderReader {
 public:
  static HeaderReader Open(std::string_view messageBasePath,
                           const dos::Site& where = dos::Site::current());
  // false at the end of the file; otherwise the next header.
  bool ReadNext(MessageHeader& header, const dos::Site& where = dos::Site::current());
  int64_t HeaderCount() const;  // whole headers in the file
  void Close(const dos::Site& where = dos::Site::current());

 private:
  dos::File File;
  int64_t Size = 0;
  std::vector<uint8_t> Buffer;  // whole headers, read in large pieces
  size_t BufferFill = 0;
  size_t BufferNext = 0;
  int64_t ReadOffset = 0;  // bytes of the file read into the buffer so far
};

// MSGTXT.BBS read block by block; a block beyond the end stops with 100. The file is
// read in windows of 4096 blocks, each at most once per run, and kept: every area's scan
// reads the blocks of the same new messages.
class TextBlockReader {
 public:
  static TextBlockReader Open(std::string_view messageBasePath,
                              const dos::Site& where = dos::Site::current());
  TextBlock Read(uint32_t blockNumber, const dos::Site& where = dos::Site::current());
  // Two consecutive blocks in one read.
  void ReadPair(uint32_t firstBlockNumber, TextBlock& first, TextBlock& second,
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
