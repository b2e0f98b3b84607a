#include "reporter/message_base.h"

namespace reporter {

MessageBase OpenMessageBase(std::string_view messageBasePath) {
  MessageBase base;
  base.HeaderFile = shared::HeaderReader::Open(messageBasePath);
  base.HeaderFileOpen = true;
  base.TextFile = shared::TextBlockReader::Open(messageBasePath);
  base.TextFileOpen = true;
  const int64_t count = base.HeaderFile.HeaderCount();
  base.Headers.reserve(static_cast<size_t>(count));
  shared::MessageHeader header;
  for (int64_t k = 0; k < count && base.HeaderFile.ReadNext(header); ++k) {
    base.ByBoard[header.Board].push_back(static_cast<uint32_t>(base.Headers.size()));
    base.Headers.push_back(header);
  }
  return base;
}

void FinishHeaderFile(MessageBase& base) {
  if (!base.HeaderFileOpen) return;
  shared::MessageHeader rest;
  while (base.HeaderFile.ReadNext(rest)) {
    // Only a file that grew while it was read gets here; its new headers are not counted.
  }
  base.HeaderFile.Close();
  base.HeaderFileOpen = false;
}

uint16_t LastMessageNumber(const MessageBase& base, uint16_t loadedPointer) {
  if (base.Headers.empty()) return loadedPointer;
  return static_cast<uint16_t>(base.Headers.back().MessageNumber);
}

void CloseMessageBase(MessageBase& base) {
  FinishHeaderFile(base);
  if (base.TextFileOpen) {
    base.TextFile.Close();
    base.TextFileOpen = false;
  }
}

}  // namespace reporter
