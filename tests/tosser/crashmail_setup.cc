/*
 * Finds or installs the tosser, writes its configuration into a folder and runs it there. The
 * setup has to be written before a toss, which reads the crashmail.prefs it leaves, and packets
 * have to be in the inbound folder by then. The path helpers serve both the configuration and the
 * tests, so both look in the same places.
 */
#include "tests/tosser/crashmail_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/fixture_writer/run_program.h"
#include "tests/support/file_reads.h"

namespace tosser_test {
namespace {

namespace fs = std::filesystem;

// Checked as a fixed path: a copy elsewhere on the PATH is not found.
constexpr const char* kCrashmail = "/usr/bin/crashmail";

// The store's name on disk: the tag with its dots as '_'.
std::string StoreName(const std::string& tag) {
  // H.TRENDS.JAM becomes H_TRENDS_JAM. A.B and A_B would share one store, so the tags of a setup
  // must differ in more than that.
  std::string name = tag;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

}  // namespace

fs::path MakeTosserFolder() {
  // crashmail cuts the paths of its configuration short (at 80 characters), so the
  // tosser lives in a folder of a short name of its own.
  std::string name = "/tmp/kvx-XXXXXX";
  // The X's are replaced in place. The finished name has 15 characters, which leaves 65 of the 80
  // for what is added below it.
  if (mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "can't make " << name;
  return name;
}

namespace {

// A double quote inside the path is not escaped, so the folder's name must not hold one.
std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::string FindOrInstallCrashmail(std::string& why) {
  if (access(kCrashmail, X_OK) == 0) return kCrashmail;
  if (geteuid() != 0) {
    why = "crashmail is not installed, and installing it needs root";
    return "";
  }
  // The shell is needed for the variable set in front of the command, which keeps the installer
  // from asking questions. The lock timeout waits up to 120 seconds for another package run to
  // finish.
  const fixture::ProgramResult result = fixture::RunProgram(
      "/bin/sh",
      {"-c",
       "DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 "
       "crashmail"},
      "/");
  // Success is judged by the program being there; the exit code serves only for the message.
  if (access(kCrashmail, X_OK) == 0) return kCrashmail;
  why = "crashmail can't be installed with apt-get (exit code " + std::to_string(result.ExitCode) +
        ")";
  return "";
}

fs::path InboundOf(const fs::path& folder) { return folder / "inbound"; }

fs::path PacketsOf(const fs::path& folder) { return folder / "packets"; }

fs::path StoreOf(const fs::path& folder, const std::string& tag) {
  return folder / "msg" / StoreName(tag);
}

void WriteTosserSetup(const fs::path& folder, const std::string& aka, const std::string& from,
                      const std::string& password, const std::vector<TosserArea>& areas,
                      const std::vector<std::string>& downlinks) {
  for (const char* name :
       {"inbound", "outbound", "tmp", "packets", "msg", "msg/BAD", "msg/NETMAIL"})
    fs::create_directories(folder / name);
  // An earlier configuration is overwritten. The stream closes when the function returns, so the
  // file is complete before a toss reads it.
  std::ofstream prefs(folder / "crashmail.prefs");
  prefs << "SYSOP \"Tosser Test\"\n"
        << "LOGFILE " << Quoted(folder / "crashmail.log") << "\nLOGLEVEL 5\n"
        << "DUPEFILE " << Quoted(folder / "dupes") << " 200\nDUPEMODE BAD\n"
        << "STATSFILE " << Quoted(folder / "crashmail.stats") << "\n"
        << "INBOUND " << Quoted(InboundOf(folder)) << "\n"
        << "OUTBOUND " << Quoted(folder / "outbound") << "\n"
        << "TEMPDIR " << Quoted(folder / "tmp") << "\n"
        << "CREATEPKTDIR " << Quoted(folder / "tmp") << "\n"
        << "PACKETDIR " << Quoted(folder / "packets") << "\n"
        << "CHECKPKTDEST\n"
        << "AKA " << aka << "\nDOMAIN \"FidoNet\"\n"
        << "NODE " << from << " \"\" \"" << password << "\"\n";
  // Grows into the list each area exports to: 2:280/100 with downlinks 2:280/2 and 2:280/3 gives
  // "2:280/100 2:280/2 2:280/3".
  std::string exports = from;
  for (const std::string& downlink : downlinks) {
    prefs << "NODE " << downlink << " \"\" \"\"\n";
    exports += " " + downlink;
  }
  prefs << "NETMAIL \"NETMAIL\" " << aka << " MSG " << Quoted(folder / "msg/NETMAIL") << "\n"
        << "AREA \"BAD\" " << aka << " MSG " << Quoted(folder / "msg/BAD") << "\n";
  for (const TosserArea& area : areas) {
    const fs::path store = StoreOf(folder, area.Tag);
    // A JAM store is a base name that files add their extensions to, so no folder is made for it.
    if (!area.Jam) fs::create_directories(store);
    prefs << "AREA \"" << area.Tag << "\" " << aka << (area.Jam ? " JAM " : " MSG ")
          << Quoted(store) << "\nEXPORT " << exports << "\n";
  }
}

std::string Toss(const std::string& crashmail, const fs::path& folder) {
  const fs::path log = folder / "crashmail.log";
  // The log grows from toss to toss. With 1200 bytes before and 1500 after, the last 300 are
  // returned; the log must not be shortened in between, as substr throws when its start lies past
  // the end.
  const size_t before = fs::exists(log) ? fs::file_size(log) : 0;
  const fixture::ProgramResult result = fixture::RunProgram(
      crashmail, {"SETTINGS", (folder / "crashmail.prefs").string(), "TOSS"}, folder);
  const std::string added =
      fs::exists(log) ? suite_test::TextOf(suite_test::ReadBytes(log)).substr(before) : "";
  // A configuration it does not take stops it before it logs anything.
  return added.empty() ? result.RunLine + result.Output + result.Errors : added;
}

}  // namespace tosser_test
