// DOS text files: written with CR LF and no Ctrl-Z; read with CR LF, a lone LF or a
// lone CR as the end of a line and a Ctrl-Z as the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/files/replacements.h"
#include "platform/stop/dos_errors.h"

namespace dos {

// A text file opened for reading (read-only open). The whole file is read at once;
// every line end reaches the reader as the single byte '\n'.
class TextReader {
 public:
  static constexpr int kEnd = -1;

  // Opens and reads the file; a failure is the run-time error stop.
  static TextReader Open(std::string_view dosName, const Site& where = Site::current());
  // A reader over bytes already in memory (tests, and files read some other way).
  static TextReader FromBytes(std::vector<uint8_t> bytes);

  bool AtEnd() const;      // Pascal's Eof: nothing but the end is left
  bool AtLineEnd() const;  // Pascal's Eoln: at a line end or at the end
  int Peek() const;        // next byte, '\n' for a line end, kEnd at the end
  int Get();               // the same, and moves on
  std::string ReadLine();  // the rest of the line; the line end is consumed
  void SkipLine();         // Pascal's ReadLn without a target
  int LineNumber() const;  // the line of the next byte, counted from 1

  // The error stop for a fault in what the file holds, at the current line: the
  // report names the file and the line, and `what` says what is wrong there.
  [[noreturn]] void StopAtLine(int number, std::string_view what, const Site& where) const;

 private:
  std::vector<uint8_t> Bytes;  // line ends already folded into '\n', cut at Ctrl-Z
  size_t Next = 0;
  std::string DosName;  // the file read, when it was read from one
  std::string HostPath;
};

// A text file created anew (replace-when-complete). Output is buffered.
class TextWriter {
 public:
  static TextWriter Create(std::string_view dosName, const Site& where = Site::current());

  void WriteLine(std::string_view text = {}, const Site& where = Site::current());
  // Flushes and closes; the new file replaces the old one.
  void Close(const Site& where = Site::current());
  // Flushes and closes, leaving the replacement pending (see CloseDeferred).
  void CloseDeferred(const Site& where = Site::current());

 private:
  void Flush(const Site& where);
  File Out;
  std::string Buffer;
};

}  // namespace dos
