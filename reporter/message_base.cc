#include "reporter/message_base.h"

namespace reporter {

MessageBaseCache& OpenMessageBase(RunState& state) {
  if (state.MessageBase) return *state.MessageBase;
  auto cache = std::make_shared<MessageBaseCache>();
  const std::string path = state.Config.MessageBasePath.Text();
  cache->HeaderFile = shared::HeaderReader::Open(path);
  cache->HeaderFileOpen = true;
  cache->TextFile = shared::TextBlockReader::Open(path);
  cache->TextFileOpen = true;
  const int64_t count = cache->HeaderFile.HeaderCount();
  cache->Headers.reserve(static_cast<size_t>(count));
  shared::MessageHeader header;
  for (int64_t k = 0; k < count && cache->HeaderFile.ReadNext(header); ++k) {
    cache->ByBoard[header.Board].push_back(static_cast<uint32_t>(cache->Headers.size()));
    cache->Headers.push_back(header);
  }
  state.MessageBase = cache;
  return *state.MessageBase;
}

void FinishHeaderFile(MessageBaseCache& cache) {
  if (!cache.HeaderFileOpen) return;
  shared::MessageHeader rest;
  while (cache.HeaderFile.ReadNext(rest)) {
    // Only a file that grew while it was read gets here; its new headers are not counted.
  }
  cache.HeaderFile.Close();
  cache.HeaderFileOpen = false;
}

void CloseMessageBase(RunState& state) {
  if (!state.MessageBase) return;
  MessageBaseCache& cache = *state.MessageBase;
  FinishHeaderFile(cache);
  if (cache.TextFileOpen) {
    cache.TextFile.Close();
    cache.TextFileOpen = false;
  }
}

}  // namespace reporter
