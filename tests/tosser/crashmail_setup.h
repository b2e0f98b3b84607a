// Debian's crashmail as the tosser a packet is handed to: installed when it is missing,
// set up in a scratch folder, run over its inbound folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tosser_test {

// The crashmail program; installed with apt-get when missing. Empty, with `why` set to
// one line, when it is not there and can't be installed.
std::string FindOrInstallCrashmail(std::string& why);

// A new folder of a short name under /tmp for a tosser; the caller removes it.
std::filesystem::path MakeTosserFolder();

struct TosserArea {
  std::string Tag;
  bool Jam = false;  // a JAM base, else a *.MSG folder
};

// A tosser in `folder`: AKA `aka`, the node `from` (with `password`) and the `downlinks`
// on the export list of every area, CHECKPKTDEST, DUPEMODE BAD, a BAD area (*.MSG), its
// inbound, outbound and work folders, its log crashmail.log. What it sends to the
// downlinks goes unpacked into PacketsOf(folder).
void WriteTosserSetup(const std::filesystem::path& folder, const std::string& aka,
                      const std::string& from, const std::string& password,
                      const std::vector<TosserArea>& areas,
                      const std::vector<std::string>& downlinks = {});

std::filesystem::path InboundOf(const std::filesystem::path& folder);
std::filesystem::path PacketsOf(const std::filesystem::path& folder);
// Where an area's messages are stored: a folder, or a JAM base without extension.
std::filesystem::path StoreOf(const std::filesystem::path& folder, const std::string& tag);

// Tosses the inbound folder; returns what this toss added to the log.
std::string Toss(const std::string& crashmail, const std::filesystem::path& folder);

}  // namespace tosser_test
