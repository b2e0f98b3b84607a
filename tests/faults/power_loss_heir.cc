// power_loss_heir PID PROGRAM [ARGUMENT...]: in the current folder (a board), gives every
// temporary file of the suite that carries process id PID this process's id instead, in
// its name and in a whole korvan.int, then becomes bin/PROGRAM with the arguments. So the
// program starts with the id of the run whose temporaries a power loss left, as after a
// reboot. For the power-loss sweep only.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/commit/intent_record.h"
#include "platform/run/orphaned_temps.h"
#include "tests/fixture_writer/run_program.h"

namespace {

namespace fs = std::filesystem;

std::string Renamed(const std::string& path, const std::string& from, const std::string& to) {
  const size_t at = path.rfind(from);
  return at == std::string::npos ? path : path.substr(0, at) + to + path.substr(at + from.size());
}

void RewriteRecord(const std::string& from, const std::string& to) {
  std::ifstream in(dos::kIntentRecordName, std::ios::binary);
  if (!in) return;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  in.close();
  std::optional<dos::IntentRecord> record = dos::DecodeIntentRecord(bytes);
  if (!record) return;
  for (dos::IntentEntry& entry : record->Entries)
    entry.TempPath = Renamed(entry.TempPath, from, to);
  const std::vector<uint8_t> out = dos::EncodeIntentRecord(*record);
  std::ofstream(dos::kIntentRecordName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: power_loss_heir PID PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int pid = std::atoi(argv[1]);
  const std::string from = "." + std::to_string(pid) + ".";
  const std::string to = "." + std::to_string(getpid()) + ".";
  std::vector<fs::path> temporaries;
  for (const auto& entry : fs::recursive_directory_iterator("."))
    if (dos::TempOwner(entry.path().filename().string()) == pid)
      temporaries.push_back(entry.path());
  for (const fs::path& temporary : temporaries)
    fs::rename(temporary,
               temporary.parent_path() / Renamed(temporary.filename().string(), from, to));
  RewriteRecord(from, to);
  const fs::path program = fixture::BinFolder() / argv[2];
  std::vector<char*> arguments{const_cast<char*>(program.c_str())};
  for (int k = 3; k < argc; ++k) arguments.push_back(argv[k]);
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  std::perror("power_loss_heir: exec");
  return 127;
}
