// Temporary files left behind by runs that ended without cleaning up (a SIGKILL, a crash,
// a power loss). Their names carry the process id of the run that made them:
// ".kvx~" + the target's name + "." + pid + "." + a counter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The process id in a temporary file's name, or nullopt for a name that is not one.
std::optional<int> TempOwner(std::string_view fileName);
// The name of the file a temporary file stands for ("5f3a21c0.pkt" of
// ".kvx~5f3a21c0.pkt.123.0"), or nullopt for a name that is not one.
std::optional<std::string> TempTarget(std::string_view fileName);

// Removes from the folder (a DOS name) every temporary file of the suite whose process is
// no longer running; those of other live processes stay, and so do this process's own
// open or pending ones. A file that carries this process's id but is none of its own, or
// the id of a running process that started after the file was last written, was left by
// an earlier process of the same id (before a reboot, or before the ids came round) and
// goes too. A folder that is
// missing or can't be listed, and a file that can't be removed, are passed over: this is
// tidying, and the next run tries again.
void RemoveOrphanedTemporaries(std::string_view dosFolder);

// Removes from the folder every temporary file of the suite but this process's own, whose
// ids it does not look at: for a program that knows that no other run of the suite is
// live (the run lock tells), every other one was left by a run that ended.
void RemoveEveryOtherTemporary(std::string_view dosFolder);

}  // namespace dos
