// Whole-file reads, writes of scratch files, folder listings and snapshots of folders,
// for tests that look at what a run left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/stop/dos_errors.h"

namespace suite_test {

// The bytes of a file; empty when it can't be read.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);
// The same bytes as a string (report texts, CR LF and all).
std::string FileText(const std::filesystem::path& file);

// Writes `content` as the whole file, making its folder first; stops the test process
// when the file can't be written.
void PutFile(const std::filesystem::path& file, std::string_view content);

// Writes `text` to a file of the platform layer, as a program writes its records.
void WriteText(dos::File& file, std::string_view text,
               const dos::Site& where = dos::Site::current());

std::vector<uint8_t> BytesOf(std::string_view text);
std::string TextOf(const std::vector<uint8_t>& bytes);

// The names of the entries of `folder` (files and folders, hidden temporary files
// included), the run lock's korvan.lck passed over: it stays once made and is no part
// of what a run leaves.
std::set<std::string> EntriesOf(const std::filesystem::path& folder);
// Every name in `folder`, the run lock's file too.
std::set<std::string> AllEntriesOf(const std::filesystem::path& folder);
// The entry of `folder` named `name` with a to z taken as A to Z, as DOS finds it; an
// empty path when there is none.
std::filesystem::path FindCaseBlind(const std::filesystem::path& folder, std::string_view name);

// Every regular file below `folder` (relative name -> content) but the run lock's, for
// before/after comparisons of whole folders. korvan.db stands as what its views say
// (history/history_text.h), not as its bytes, and its journal is left out.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot SnapshotFolder(const std::filesystem::path& folder);
// The same with every file as its bytes, korvan.db and its journal too: what a model of
// the folder starts from.
FolderSnapshot BytesOfFolder(const std::filesystem::path& folder);
// Every entry below `folder`, the run lock's file too, and each folder as "<folder>": for
// runs that must leave a folder exactly as they found it, adding nothing.
FolderSnapshot WholeSnapshotOf(const std::filesystem::path& folder);

}  // namespace suite_test
