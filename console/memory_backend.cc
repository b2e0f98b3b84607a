// The memory backend of the tests: the model is all there is.
#include <string>

#include "console/backend.h"
#include "console/host_terminal.h"

namespace con {
namespace {

class MemoryBackend final : public Backend {
 public:
  void Show(const Screen& /*model*/) override {}
  void ErrorLineWritten(std::string_view line) override {
    host::WriteOut(std::string(line) + "\n");
  }
};

}  // namespace

std::unique_ptr<Backend> MakeMemoryBackend() { return std::make_unique<MemoryBackend>(); }

}  // namespace con
