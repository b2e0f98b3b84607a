// DOS text files on the host.
#include "platform/files/text_file.h"

#include <algorithm>

#include "platform/stop/error_report.h"

namespace dos {

namespace {

constexpr uint8_t kCtrlZ = 0x1A;
constexpr size_t kWriteBufferSize = 4096;

// Cuts the bytes at a Ctrl-Z and folds CR LF, a lone CR and a lone LF into '\n'.
std::vector<uint8_t> FoldLineEnds(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> folded;
  folded.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    uint8_t byte = raw[i];
    if (byte == kCtrlZ) break;
    if (byte == '\r') {
      folded.push_back('\n');
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      folded.push_back(byte);
    }
  }
  return folded;
}

}  // namespace

TextReader TextReader::Open(std::string_view dosName, const Site& where) {
  File file = OpenReadOnly(dosName, where);
  std::vector<uint8_t> raw = ReadWholeFile(file, where);
  Close(file, where);
  TextReader reader = FromBytes(std::move(raw));
  reader.DosName = file.DosName();
  reader.HostPath = file.HostPath();
  return reader;
}

TextReader TextReader::FromBytes(std::vector<uint8_t> bytes) {
  TextReader reader;
  reader.Bytes = FoldLineEnds(bytes);
  return reader;
}

bool TextReader::AtEnd() const { return Next >= Bytes.size(); }

bool TextReader::AtLineEnd() const { return AtEnd() || Bytes[Next] == '\n'; }

int TextReader::Peek() const { return AtEnd() ? kEnd : Bytes[Next]; }

int TextReader::Get() { return AtEnd() ? kEnd : Bytes[Next++]; }

std::string TextReader::ReadLine() {
  std::string line;
  while (!AtLineEnd()) line.push_back(static_cast<char>(Bytes[Next++]));
  if (!AtEnd()) ++Next;
  return line;
}

void TextReader::SkipLine() { ReadLine(); }

int TextReader::LineNumber() const {
  const auto upTo = Bytes.begin() + static_cast<std::ptrdiff_t>(std::min(Next, Bytes.size()));
  return 1 + static_cast<int>(std::count(Bytes.begin(), upTo, uint8_t{'\n'}));
}

void TextReader::StopAtLine(int number, std::string_view what, const Site& where) const {
  const std::string file =
      DosName.empty() ? std::string("the text") : DosName + " (" + ShownHostPath(HostPath) + ")";
  RunTimeError(number,
               ErrorNumberReport(number) + " in " + file + " at line " +
                   std::to_string(LineNumber()) + ": " + std::string(what),
               where);
}

TextWriter TextWriter::Create(std::string_view dosName, const Site& where) {
  TextWriter writer;
  writer.Out = dos::Create(dosName, where);
  return writer;
}

void TextWriter::WriteLine(std::string_view text, const Site& where) {
  Buffer.append(text);
  Buffer.append("\r\n");
  if (Buffer.size() >= kWriteBufferSize) Flush(where);
}

void TextWriter::Flush(const Site& where) {
  if (Buffer.empty()) return;
  dos::Write(Out, std::span(reinterpret_cast<const uint8_t*>(Buffer.data()), Buffer.size()), where);
  Buffer.clear();
}

void TextWriter::Close(const Site& where) {
  Flush(where);
  dos::Close(Out, where);
}

void TextWriter::CloseDeferred(const Site& where) {
  Flush(where);
  dos::CloseDeferred(Out, where);
}

}  // namespace dos
