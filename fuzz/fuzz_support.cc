#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/console.h"
#include "console/console_testing.h"
#include "platform/files/replacements.h"
#include "platform/files/replacements_testing.h"
#include "platform/host/test_seams.h"
#include "platform/stop/dos_errors.h"

namespace fuzz {
namespace {

std::filesystem::path scratchFolder;
std::filesystem::path startFolder;

[[noreturn]] void ThrowStop(int number) { throw Stopped{number}; }

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::current_path(startFolder, ignored);
  if (!scratchFolder.empty()) std::filesystem::remove_all(scratchFolder, ignored);
}

std::filesystem::path MemoryFolderRoot() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

void SetUpOnce() {
  if (!scratchFolder.empty()) return;
  dos::SetStopHookForFuzzing(&ThrowStop);
  startFolder = std::filesystem::current_path();
  scratchFolder = MemoryFolderRoot() / ("kvx-fuzz." + std::to_string(getpid()));
  std::filesystem::remove_all(scratchFolder);
  std::filesystem::create_directories(scratchFolder);
  std::atexit(&RemoveScratchFolder);
}

}  // namespace

InputScope::InputScope(std::string_view keys) {
  SetUpOnce();
  dos::DiscardReplacements();
  for (const auto& entry : std::filesystem::directory_iterator(scratchFolder)) {
    std::filesystem::remove_all(entry.path());
  }
  std::filesystem::current_path(scratchFolder);
  con::StartMemory(keys);
}

InputScope::~InputScope() {
  std::error_code ignored;
  std::filesystem::current_path(startFolder, ignored);
}

void Check(bool holds, std::string_view what) {
  if (holds) return;
  std::error_code ignored;
  std::filesystem::current_path(startFolder, ignored);
  std::fprintf(stderr, "\nproperty broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes) {
  std::ofstream out(std::string(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "a scratch file can be written");
}

void WriteScratchFile(std::string_view name, std::string_view text) {
  WriteScratchFile(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> ReadScratchFile(std::string_view name) {
  std::ifstream in(std::string(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint8_t InputReader::Byte() { return Next < Bytes.size() ? Bytes[Next++] : 0; }

uint16_t InputReader::Word() {
  uint8_t low = Byte();
  return static_cast<uint16_t>(low | Byte() << 8);
}

std::span<const uint8_t> InputReader::Piece(bool wide) {
  size_t length = wide ? Word() : Byte();
  length = std::min(length, Bytes.size() - Next);
  std::span<const uint8_t> piece = Bytes.subspan(Next, length);
  Next += length;
  return piece;
}

std::span<const uint8_t> InputReader::Rest() {
  std::span<const uint8_t> rest = Bytes.subspan(Next);
  Next = Bytes.size();
  return rest;
}

std::string InputReader::Text(std::span<const uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace fuzz
