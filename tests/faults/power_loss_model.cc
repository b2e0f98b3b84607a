// Replaying a recorded run on a model of the board's folders.
#include "tests/faults/power_loss_model.h"

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "tests/faults/shim_log.h"
#include "tests/faults/sweep_board.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

uint64_t GetLittle(const std::string& bytes, size_t at, size_t size) {
  uint64_t value = 0;
  for (size_t k = 0; k < size; ++k)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
  return value;
}

// The path relative to the board, or nullopt for one outside it.
std::optional<std::string> BoardRelative(const std::string& path, const std::string& board) {
  if (path == board) return std::string();
  if (path.size() > board.size() && path.compare(0, board.size(), board) == 0 &&
      path[board.size()] == '/')
    return path.substr(board.size() + 1);
  return std::nullopt;
}

std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A small fixed-seed generator for the mixes.
struct Coin {
  uint32_t State;
  bool Toss() {
    State = State * 1664525u + 1013904223u;
    return (State >> 16) & 1;
  }
};

}  // namespace

const char* CrashFamilyName(CrashFamily family) {
  switch (family) {
    case CrashFamily::Flushed:
      return "only what was flushed";
    case CrashFamily::Everything:
      return "everything (a kill)";
    case CrashFamily::RenamesKept:
      return "renames kept, unflushed data lost";
    case CrashFamily::Mixed:
      return "mixes of unflushed folder operations";
  }
  return "?";
}

bool ReadFileOperations(const fs::path& log, const fs::path& board,
                        std::vector<FileOperation>& operations) {
  std::ifstream in(log, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string root = board.string();
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < kShimLogHeaderSize) return false;
    FileOperation operation;
    operation.What = static_cast<FileOperation::Kind>(bytes[at]);
    operation.Fd = static_cast<int>(static_cast<int32_t>(GetLittle(bytes, at + 1, 4)));
    operation.Number = static_cast<int64_t>(GetLittle(bytes, at + 5, 8));
    const size_t first = GetLittle(bytes, at + 13, 4);
    const size_t second = GetLittle(bytes, at + 17, 4);
    at += kShimLogHeaderSize;
    if (bytes.size() - at < first + second) return false;
    const std::string one = bytes.substr(at, first);
    const std::string two = bytes.substr(at + first, second);
    at += first + second;
    if (operation.What == FileOperation::Write) {
      operation.Bytes = one;
    } else if (operation.What != FileOperation::Flush && operation.What != FileOperation::Close) {
      std::optional<std::string> path = BoardRelative(one, root);
      std::optional<std::string> newPath = BoardRelative(two, root);
      if (!path || (operation.What == FileOperation::Rename && !newPath)) continue;
      operation.Path = *path;
      if (operation.What == FileOperation::Rename) operation.NewPath = *newPath;
    }
    operations.push_back(std::move(operation));
  }
  return true;
}

BoardModel::BoardModel(const BoardFiles& files, const std::set<std::string>& folders)
    : Folders(folders) {
  for (const auto& [name, bytes] : files) {
    Nodes.push_back({bytes, bytes, true, false, false});
    const int node = static_cast<int>(Nodes.size() - 1);
    InitialNames[name] = node;
    Names[name] = node;
    DurableNames[name] = node;
  }
}

void BoardModel::Record(FolderOperation operation) {
  if (!operation.From.empty()) Names.erase(operation.From);
  if (!operation.To.empty()) Names[operation.To] = operation.Node;
  Unflushed.push_back(std::move(operation));
}

void BoardModel::FlushFolder(const std::string& folder) {
  std::vector<FolderOperation> left;
  for (FolderOperation& operation : Unflushed) {
    const std::string& named = operation.To.empty() ? operation.From : operation.To;
    if (FolderPart(named) != folder) {
      left.push_back(std::move(operation));
      continue;
    }
    if (!operation.From.empty()) DurableNames.erase(operation.From);
    if (!operation.To.empty()) DurableNames[operation.To] = operation.Node;
  }
  Unflushed = std::move(left);
}

bool BoardModel::Apply(const FileOperation& operation) {
  switch (operation.What) {
    case FileOperation::Open: {
      Handle handle;
      if (Folders.contains(operation.Path) || (operation.Number & O_DIRECTORY) != 0) {
        handle.Folder = true;
        handle.Path = operation.Path;
        Handles[operation.Fd] = handle;
        return false;
      }
      auto named = Names.find(operation.Path);
      bool changed = false;
      if (named == Names.end()) {
        Nodes.push_back({});
        Record({"", operation.Path, static_cast<int>(Nodes.size() - 1)});
        named = Names.find(operation.Path);
        changed = true;
      } else if ((operation.Number & O_TRUNC) != 0 &&
                 !Nodes[static_cast<size_t>(named->second)].Data.empty()) {
        Nodes[static_cast<size_t>(named->second)].Data.clear();
        Nodes[static_cast<size_t>(named->second)].DataChanged = true;
        changed = true;
      }
      handle.Node = named->second;
      Handles[operation.Fd] = handle;
      return changed;
    }
    case FileOperation::Write: {
      auto handle = Handles.find(operation.Fd);
      if (handle == Handles.end() || handle->second.Folder) return false;
      Inode& node = Nodes[static_cast<size_t>(handle->second.Node)];
      const size_t offset = static_cast<size_t>(operation.Number);
      if (node.Data.size() < offset + operation.Bytes.size())
        node.Data.resize(offset + operation.Bytes.size(), '\0');
      node.Data.replace(offset, operation.Bytes.size(), operation.Bytes);
      node.DataChanged = true;
      return true;
    }
    case FileOperation::Flush: {
      auto handle = Handles.find(operation.Fd);
      if (handle == Handles.end()) return false;
      if (handle->second.Folder) {
        const size_t before = Unflushed.size();
        FlushFolder(handle->second.Path);
        return Unflushed.size() != before;
      }
      Inode& node = Nodes[static_cast<size_t>(handle->second.Node)];
      const bool changed = node.Durable != node.Data;
      node.Durable = node.Data;
      node.DurableChanged = node.DurableChanged || node.DataChanged;
      return changed;
    }
    case FileOperation::Rename: {
      auto named = Names.find(operation.Path);
      if (named == Names.end()) return false;
      Record({operation.Path, operation.NewPath, named->second});
      return true;
    }
    case FileOperation::Unlink: {
      if (!Names.contains(operation.Path)) return false;
      Record({operation.Path, "", -1});
      return true;
    }
    case FileOperation::Close:
      Handles.erase(operation.Fd);
      return false;
  }
  return false;
}

StateChanges BoardModel::Changes(const std::map<std::string, int>& names, bool durableData) const {
  StateChanges changes;
  for (const auto& [name, index] : names) {
    const Inode& node = Nodes[static_cast<size_t>(index)];
    auto initial = InitialNames.find(name);
    const bool changed = durableData ? node.DurableChanged : node.DataChanged;
    if (initial != InitialNames.end() && initial->second == index && !changed) continue;
    changes[name] = durableData ? node.Durable : node.Data;
  }
  for (const auto& [name, index] : InitialNames)
    if (!names.contains(name)) changes[name] = std::nullopt;
  return changes;
}

StateChanges BoardModel::CrashState(CrashFamily family, uint32_t seed) const {
  switch (family) {
    case CrashFamily::Flushed:
      return Changes(DurableNames, true);
    case CrashFamily::Everything:
      return Changes(Names, false);
    case CrashFamily::RenamesKept:
      return Changes(Names, true);
    case CrashFamily::Mixed:
      break;
  }
  std::map<std::string, int> names = DurableNames;
  std::set<std::string> held;  // names with an earlier operation left out
  Coin coin{seed * 2654435761u + 1};
  for (const FolderOperation& operation : Unflushed) {
    const bool blocked = held.contains(operation.From) || held.contains(operation.To);
    if (blocked || !coin.Toss()) {
      if (!operation.From.empty()) held.insert(operation.From);
      if (!operation.To.empty()) held.insert(operation.To);
      continue;
    }
    if (!operation.From.empty()) names.erase(operation.From);
    if (!operation.To.empty()) names[operation.To] = operation.Node;
  }
  return Changes(names, true);
}

void MaterializeState(const fs::path& board, const StateChanges& changes, const fs::path& work) {
  CopyBoard(board, work);
  for (const auto& [name, bytes] : changes) {
    const fs::path file = work / name;
    if (!bytes) {
      fs::remove(file);
      continue;
    }
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    }
    // A crashed run's temporary was written before any later process started, whatever
    // process now has the id in its name.
    if (file.filename().string().starts_with(".kvx~"))
      fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
}

}  // namespace faults
