// The files of a board folder as a whole: snapshots, copies, the temporaries a run may
// leave, and whether a board is wholly in one of two known states.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace faults {

// Every regular file below a board (relative name -> bytes). The run lock and the
// temporary files are left out: the lock may stay, and temporaries are looked for apart.
using BoardFiles = std::map<std::string, std::string>;

BoardFiles SnapshotBoard(const std::filesystem::path& board);

// The relative names of the temporary files (".kvx~" prefix) anywhere below a board.
std::vector<std::string> TemporariesUnder(const std::filesystem::path& board);

// A fresh copy of a board folder: `to` is removed first.
void CopyBoard(const std::filesystem::path& from, const std::filesystem::path& to);

enum class StateMatch { Old, New, Mixed };

// Is `seen` wholly `before`, wholly `after`, or anything else (some files of each, a
// file of neither, a file too many or too few)? A state equal to both counts as old.
StateMatch MatchState(const BoardFiles& seen, const BoardFiles& before, const BoardFiles& after);

// The names whose content differs between two states (present in one only included).
std::vector<std::string> DifferingFiles(const BoardFiles& one, const BoardFiles& other);

}  // namespace faults
