// What a power loss can leave of a board: the file operations of a recorded run (the
// shim's log) replayed on a model of the board's folders, which knows at every point what
// is on the disk for sure and what only in the cache. A file's data is durable as of its
// last flush; a create, rename or unlink only once its folder was flushed after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/faults/board_state.h"

namespace faults {

// One record of the shim's log, its paths relative to the board.
struct FileOperation {
  enum Kind : char {
    Open = 'O',
    Write = 'W',
    Flush = 'S',
    Rename = 'R',
    Unlink = 'U',
    Close = 'C'
  };
  Kind What = Open;
  int Fd = -1;
  int64_t Number = 0;   // open flags, or a write's offset
  std::string Path;     // the file or folder ("" for the board itself); a rename's old name
  std::string NewPath;  // a rename's new name
  std::string Bytes;    // a write's bytes
};

// Reads the shim's log; paths outside `board` (an absolute, canonical folder) are dropped
// with their records. False for a log that is cut short.
bool ReadFileOperations(const std::filesystem::path& log, const std::filesystem::path& board,
                        std::vector<FileOperation>& operations);

// A state as its differences from the board as it was: a name with the bytes it holds,
// or nullopt for a file of the board that is gone.
using StateChanges = std::map<std::string, std::optional<std::string>>;

// The kinds of state a crash at one point can leave.
enum class CrashFamily {
  Flushed,      // only what was flushed: the power loss proper
  Everything,   // everything done so far: a kill
  RenamesKept,  // every folder operation kept, the data of unflushed files lost
  Mixed,        // the flushed state and a seeded choice of the unflushed folder
                // operations, each name's in their order; unflushed data lost
};
const char* CrashFamilyName(CrashFamily family);

class BoardModel {
 public:
  // The board as it is before the run: its files and its folders ("" the board).
  BoardModel(const BoardFiles& files, const std::set<std::string>& folders);
  // Applies one operation; true when it changed what a crash can leave.
  bool Apply(const FileOperation& operation);
  // What a crash after the operations applied so far leaves, in a family (`seed` for
  // Mixed).
  StateChanges CrashState(CrashFamily family, uint32_t seed = 0) const;
  // The number of folder operations not yet flushed.
  size_t UnflushedFolderOperations() const { return Unflushed.size(); }

 private:
  struct Inode {
    std::string Data;
    std::string Durable;
    bool Initial = false;      // a file of the board before the run
    bool DataChanged = false;  // since the run began
    bool DurableChanged = false;
  };
  // A create (From empty), a rename, or an unlink (To empty).
  struct FolderOperation {
    std::string From, To;
    int Node = -1;
  };
  struct Handle {
    bool Folder = false;
    std::string Path;  // a folder's
    int Node = -1;     // a file's
  };
  void Record(FolderOperation operation);
  void FlushFolder(const std::string& folder);
  StateChanges Changes(const std::map<std::string, int>& names, bool durableData) const;

  std::vector<Inode> Nodes;
  std::map<std::string, int> InitialNames;
  std::set<std::string> Folders;
  std::map<std::string, int> Names;         // as the running program saw them
  std::map<std::string, int> DurableNames;  // as the disk has them for sure
  std::vector<FolderOperation> Unflushed;   // in order
  std::map<int, Handle> Handles;
};

// Writes a state into `work`: a copy of `board` with the changes made.
void MaterializeState(const std::filesystem::path& board, const StateChanges& changes,
                      const std::filesystem::path& work);

}  // namespace faults
