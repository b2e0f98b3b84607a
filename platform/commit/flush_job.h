// One flush of the commit: a descriptor, what to flush of it, and the result.
#pragma once

namespace dos {

struct FlushJob {
  int Fd = -1;
  bool DataOnly = true;  // fdatasync; else fsync (a folder)
  int Error = 0;         // 0, or the host errno of the flush
};

}  // namespace dos
