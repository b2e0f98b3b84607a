#include "exporter/packet/packet_stop.h"

#include <string>

#include "exporter/export/export_output.h"
#include "platform/stop/dos_errors.h"

namespace exporter {

void StopPacketInput(std::string_view problem) {
  WriteMessageLine("korvastat: " + std::string(problem));
  dos::Exit(kPacketInputExitCode);
}

}  // namespace exporter
