// The table of temporary files that the error stop and the signal handlers remove.
#include "platform/commit/temp_table.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/host/host_paths.h"
#include "platform/stop/ending_signals.h"

namespace dos::internal {

namespace {

constexpr int kTempSlots = 1024;
std::atomic<char*> tempSlots[kTempSlots];
std::atomic<int> slotsInUse{0};  // slots from 0 on that may hold a path

}  // namespace

int PublishTemp(const std::string& tempPath) {
  SetFileSignalCleanup(UnlinkTemporariesAfterSignal);
  for (int slot = 0; slot < kTempSlots; ++slot) {
    if (tempSlots[slot].load() != nullptr) continue;
    char* copy = strdup(tempPath.c_str());
    if (copy == nullptr) return -1;
    tempSlots[slot].store(copy);
    if (slot >= slotsInUse.load()) slotsInUse.store(slot + 1);
    return slot;
  }
  return -1;
}

void WithdrawTemp(int slot) {
  if (slot < 0 || slot >= kTempSlots) return;
  std::free(tempSlots[slot].exchange(nullptr));
}

void RemoveTemporaryFiles() {
  for (int slot = 0; slot < slotsInUse.load(); ++slot) {
    if (char* path = tempSlots[slot].exchange(nullptr)) {
      unlink(path);
      std::free(path);
    }
  }
}

void UnlinkTemporariesAfterSignal() {
  for (int slot = 0; slot < slotsInUse.load(); ++slot)
    if (const char* path = tempSlots[slot].load()) unlink(path);
}

bool IsPublishedTemp(std::string_view tempName) {
  for (int slot = 0; slot < slotsInUse.load(); ++slot) {
    const char* path = tempSlots[slot].load();
    if (path != nullptr && BaseNameOf(path) == tempName) return true;
  }
  return false;
}

int ProcessId() {
  static int pid = [] {
    pthread_atfork(nullptr, nullptr, [] { pid = getpid(); });
    return static_cast<int>(getpid());
  }();
  return pid;
}

}  // namespace dos::internal
