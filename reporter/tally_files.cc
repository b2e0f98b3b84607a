#include "reporter/tally_files.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/files/file_presence.h"
#include "platform/files/replacements.h"
#include "platform/stop/dos_errors.h"
#include "platform/stop/error_report.h"
#include "shared/calendar.h"
#include "shared/tally_file.h"

namespace reporter {

namespace {

using shared::kPeriodStartSize;

// Looked up as DOS does, without regard to letter case; created empty when missing.
// A lookup that fails (the data folder can't be listed, the file can't be opened) stops
// the run: taking such a file as missing would throw its tallies away.
dos::File OpenOrCreateTallyFile(RunState& state) {
  const std::string name = TallyFileName(state, ".DAT");
  dos::File file;
  if (dos::OpenIfPresent(name, file)) return file;
  CurrentAreaEntry(state).PeriodStart = shared::TodayDayNumber();
  dos::File created = dos::Create(name);
  dos::CloseDeferred(created);
  return dos::OpenReadWrite(name);
}

// The first `size` bytes of the run's tally file buffer.
std::span<uint8_t> RecordBuffer(RunState& state, size_t size) {
  // Sized once for the largest tally file, so no area clears or moves it again.
  constexpr size_t kLargest = kPeriodStartSize + kPosterCapacity * kPosterRecordSize;
  if (state.RecordBytes.size() < kLargest) state.RecordBytes.resize(kLargest);
  return std::span<uint8_t>(state.RecordBytes).first(std::min(size, kLargest));
}

// Reads the period start and the poster records behind it, in one read. A file holding
// more than the table's 1024 records gives the first 1024; the rest is left unread. A
// length that is not a whole number of records ends in a piece shorter than a record,
// whose read is a read beyond the end of the file, however many records come before it.
void ReadTallies(RunState& state, dos::File& file, int64_t bytesLeft) {
  const size_t capacityBytes = kPosterCapacity * kPosterRecordSize;
  const size_t wanted = std::min(static_cast<size_t>(bytesLeft), capacityBytes);
  const std::span<uint8_t> whole = RecordBuffer(state, kPeriodStartSize + wanted);
  dos::ReadExact(file, whole);
  AreaEntry& area = CurrentAreaEntry(state);
  area.PeriodStart = shared::DecodePeriodStart(whole);
  const size_t tableSize = std::min<size_t>(state.Posters.size(), kPosterCapacity);
  const size_t used = std::min<size_t>(area.PosterCount, tableSize);
  const std::span<PosterRecord> table = std::span(state.Posters).first(tableSize).subspan(used);
  const size_t read = shared::DecodeTallyRecords(whole.subspan(kPeriodStartSize), table);
  for (const PosterRecord& record : table.first(read)) {
    area.MessageCount = static_cast<uint16_t>(area.MessageCount + record.Posts);
    state.RunMessageTotal = static_cast<uint16_t>(state.RunMessageTotal + record.Posts);
  }
  area.PosterCount = static_cast<uint16_t>(area.PosterCount + read);
  if (static_cast<size_t>(bytesLeft) % kPosterRecordSize != 0) {
    dos::FileError(dos::kReadPastEnd, dos::FileFaultOf(dos::HostOperation::Read, file));
  }
}

}  // namespace

std::string TallyFileName(const RunState& state, std::string_view extension) {
  return shared::TallyFileName(state.Config.DataPath.View(), state.FileBaseName, extension);
}

void LoadTallyFile(RunState& state) {
  dos::File file = OpenOrCreateTallyFile(state);
  const int64_t size = dos::FileSize(file);
  if (size > static_cast<int64_t>(kPeriodStartSize)) {
    ReadTallies(state, file, size - static_cast<int64_t>(kPeriodStartSize));
  } else if (size > 0) {
    std::array<uint8_t, kPeriodStartSize> start{};
    dos::ReadExact(file, start);  // a file shorter than the period start stops with 100
    CurrentAreaEntry(state).PeriodStart = shared::DecodePeriodStart(start);
  } else {
    CurrentAreaEntry(state).PeriodStart = shared::TodayDayNumber();
  }
  dos::Close(file);
}

void SaveTallyFile(RunState& state) {
  const AreaEntry& area = CurrentAreaEntry(state);
  const std::span<uint8_t> bytes = RecordBuffer(state, shared::TallyFileSize(area.PosterCount));
  shared::EncodeTallyFile(area.PeriodStart, std::span(state.Posters).first(area.PosterCount),
                          bytes);
  dos::File file = dos::Create(TallyFileName(state, ".dat"));
  dos::Write(file, bytes);
  dos::CloseDeferred(file);
}

void EmptyTallyFile(RunState& state) {
  dos::File file = dos::Create(TallyFileName(state, ".dat"));
  dos::CloseDeferred(file);
}

}  // namespace reporter
