// Where korvastat's output goes: the exported data on standard output, every message
// line (the run-time error line included) on standard error, so that a redirected
// export never holds a message, and the web page into its file, complete or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace exporter {

// The run-time error line goes to standard error; an ending signal removes an
// unfinished page's temporary file; a reader of standard output that goes away ends
// the program as it ends any filter.
void SetUpOutput();

// Writes all of `text` to standard output; a failed write is the run-time error stop.
void WriteStandardOutput(std::string_view text);

// Hands `text` to `write` and empties it once it holds some 64 KB, or whatever it holds
// with `all`: a document written in pieces of that size.
void PassPiece(std::string& text, const std::function<void(std::string_view)>& write, bool all);

// One line on standard error.
void WriteMessageLine(std::string_view line);

// Creates `dosName` anew with `text` as its content, kept pending (its temporary beside
// it) until PlacePageFiles: the old file stays until then, and a failure on the way
// leaves no temporary file.
void WritePageFile(std::string_view dosName, std::string_view text);
// Puts every page file written since in place, as KORVANEX puts its files: all flushed at
// once, renamed in the order they were closed (so the one closed last, the index, goes
// last), their folders flushed once. Each page is then either the old or the new one.
void PlacePageFiles();

}  // namespace exporter
