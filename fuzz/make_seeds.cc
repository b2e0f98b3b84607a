// Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/, from boards and
// files of the fixture writer and a few inputs by hand, in each target's input layout.
// Usage: make_fuzz_seeds CORPUS_FOLDER [REAL_BOARDS_FOLDER]
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixture_writer/fixture_writer.h"
#include "tests/support/file_reads.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path corpus;
fs::path work;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  fs::create_directories(corpus / target);
  fixture::WriteBytes(corpus / target / name, bytes);
}

Bytes Join(std::initializer_list<Bytes> pieces) {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

Bytes Word(size_t value) {
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}
Bytes Text(std::string_view text) { return suite_test::BytesOf(text); }
Bytes ShortPiece(const Bytes& piece) { return Join({{static_cast<uint8_t>(piece.size())}, piece}); }
Bytes WidePiece(const Bytes& piece) { return Join({Word(piece.size()), piece}); }

Bytes Written(const std::function<void(const fs::path&)>& write) {
  const fs::path file = work / "file";
  write(file);
  Bytes bytes = suite_test::ReadBytes(file);
  fs::remove(file);
  return bytes;
}

Bytes ConfigBytes(const shared::ConfigRecord& record) {
  return Written([&](const fs::path& file) { fixture::WriteConfig(file, record); });
}

void ConfigSeeds() {
  const Bytes test = ConfigBytes(fixture::TestConfig());
  Seed("config_record", "test-board", test);
  Seed("config_record", "new-file", ConfigBytes(shared::NewConfigRecord(740394)));
  Seed("config_record", "one-short", Bytes(test.begin(), test.end() - 1));
  Bytes longer = test;
  longer.resize(300, 0x55);
  Seed("config_record", "longer", longer);
  shared::ConfigRecord damaged =
      fixture::TestConfig("A Board Name Longer Than Allowed", "(2:280/100)", 0);
  Bytes damagedBytes = ConfigBytes(damaged);
  damagedBytes[62] = 0xFF;  // a BoardName length beyond its field
  damagedBytes[0] = 0xFF;   // the largest exponent of VersionNumber
  Seed("config_record", "damaged", damagedBytes);
}

void TallySeeds() {
  const Bytes two = Written([](const fs::path& file) {
    fixture::WriteTallyFile(file, 740394,
                            {{"Joe Miller", "2:280/100", 3, 7}, {"Anna Lee", "", 5, 9}});
  });
  Seed("tally_file", "two-posters", Join({{0}, two}));
  Seed("tally_file", "lower-case-name", Join({{2}, two}));
  Seed("tally_file", "period-start-only", Join({{0}, Bytes(two.begin(), two.begin() + 4)}));
  Seed("tally_file", "empty", {0});
  Seed("tally_file", "absent", {1});
  Seed("tally_file", "cut-record", Join({{0}, Bytes(two.begin(), two.end() - 1)}));
  Seed("tally_file", "over-1024-records", Join({{4, 255}, two}));
}

void ScanPointerSeeds() {
  Seed("scan_pointer", "pointer", Join({{1}, Word(600), {0xF3, 0x01}}));
  Seed("scan_pointer", "three-bytes", Join({{1}, Word(0), {0x10, 0x27, 0x99}}));
  Seed("scan_pointer", "one-byte", Join({{1}, Word(1), {0x05}}));
  fixture::Board board;
  board.LowMessage = 500;
  board.HighMessage = 800;
  board.MessageTotal = 301;
  Seed("scan_pointer", "first-run", Join({{0}, Word(800), fixture::EncodeMessageInfo(board)}));
  board.LowMessage = 0;
  Seed("scan_pointer", "first-run-empty-base",
       Join({{0}, Word(0), fixture::EncodeMessageInfo(board)}));
}

void AreaListSeeds() {
  const Bytes list = Written([](const fs::path& file) {
    fixture::WriteAreaList(file, {{1, "General"},
                                  {3, "General-Chat #1"},
                                  {7, "Sysop_Only"},
                                  {300, "Programming_Languages_Talk"},
                                  {0, "sysop"}});
  });
  Seed("area_list", "areas-rpt", Join({{0}, list}));
  Seed("area_list", "areas-bbs",
       Join({{1}, Text("; list\r\n;\r\n  1 One\r\n\r\n   \r\n$1F Hex\r\n-2 Minus\r\n+$ff x\r\n")}));
  Seed("area_list", "host-line-ends",
       Join({{0},
             Text("title\n;\n5 Five\r6 Six\n7 Seven\x1a"
                  "8 After")}));
  Seed("area_list", "comment-line", Join({{0}, Text("a\r\nb\r\n1 One\r\n; comment\r\n")}));
  Seed("area_list", "number-only",
       Join({{0}, Text("a\r\nb\r\n12\r\n13 ___ ---\r\n2147483647 Big\r\n")}));
}

fixture::Message Message(std::string from, uint8_t board, std::string origin) {
  fixture::Message message;
  message.From = std::move(from);
  message.Board = board;
  message.OriginLine = std::move(origin);
  return message;
}

Bytes BaseInput(uint8_t flags, uint8_t boardA, uint8_t boardB, uint16_t pointer,
                std::string_view netAddress, const fixture::Board& board) {
  return Join({{flags, boardA, boardB},
               Word(pointer),
               ShortPiece(Text(netAddress)),
               WidePiece(fixture::EncodeMessageInfo(board)),
               WidePiece(fixture::EncodeHeaders(board)),
               fixture::EncodeTextBlocks(board)});
}

void MessageBaseSeeds() {
  fixture::Board board;
  board.Messages.push_back(Message("Joe Miller", 1, " * Origin: A Board (2:280/100)"));
  board.Messages.push_back(Message("JOE MILLER", 1, " * Origin: Another (1:234/56.7@fidonet)"));
  board.Messages.push_back(Message("Anna Lee", 2, ""));
  fixture::Message across = Message("Anna Lee", 2, " * Origin: Split Board (Sub) (2:280/101)");
  across.Body = std::string(240, 'x') + "\r";  // the origin line runs over a block boundary
  board.Messages.push_back(across);
  fixture::Message local = Message("Piet", 1, " * Origin: Home (2:280/100)");
  local.OriginNet = 280;
  local.OriginNode = 100;
  board.Messages.push_back(local);
  Seed("message_base", "two-boards", BaseInput(0, 1, 2, 0, "2:280/100", board));
  Seed("message_base", "local-posters", BaseInput(1, 1, 2, 0, "(2:280/100@fidonet)", board));
  Seed("message_base", "pointer-past-some", BaseInput(0, 2, 1, 2, "234/56", board));
  fixture::Board damaged = board;
  damaged.Messages[0].StoredFirstBlock = 60000;
  fixture::Board one;  // copied by the target until board 1 has more authors than records
  one.Messages.push_back(Message("Joe Miller", 1, " * Origin: A Board (2:280/100)"));
  one.Messages.push_back(Message("Anna Lee", 1, ""));
  Seed("message_base", "many-authors", BaseInput(2, 1, 2, 0, "2:280/100", one));
  Seed("message_base", "block-beyond-end", BaseInput(0, 1, 1, 0, "()", damaged));
  Bytes cut = BaseInput(0, 1, 2, 0, "2:280/100", board);
  cut.resize(cut.size() - 10);
  Seed("message_base", "text-cut", cut);
}

Bytes BoardRecords(const std::vector<std::string>& names) {
  return Written(
      [&](const fs::path& file) { fixture::WriteMessagesRa(file, names, names.size() * 128); });
}

void BoardListSeeds() {
  const Bytes three = BoardRecords({"General Chat", "", "Sysop"});
  Seed("board_list", "three-boards", Join({{1}, ShortPiece(Text("Real Board Test")), three}));
  Seed("board_list", "short-file", Join({{0}, ShortPiece(Text("Board")), three}));
  std::vector<std::string> names(200);
  names[44] = "Programming Languages Talk And More Of It";
  names[199] = "   ";
  Seed("board_list", "boards-45-and-200", Join({{1}, ShortPiece({}), BoardRecords(names)}));
}

void OriginSeeds() {
  Seed("origin_address", "final-block",
       Join({ShortPiece(Text("Hello")), Text("Bye\r * Origin: A Board (1:234/56)\r")}));
  // The marker begins in the previous block, beyond the final block's length.
  Seed("origin_address", "across-boundary",
       Join({ShortPiece(Text(std::string(180, 'x') + " * Ori")),
             Text("gin: B (Sub) (2:280/100@fidonet)\r")}));
  Seed("origin_address", "unclosed", Join({ShortPiece({}), Text(" * Origin: C (555-1234 x")}));
}

void KeySeeds() {
  Seed("key_decoder", "cursor-keys",
       Join({{0}, Text("\x1b[A\x1b[B\x1bOC\x1bOD\x1b[H\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~")}));
  Seed("key_decoder", "split-reads",
       Join({{3, 1, 2, 0}, Text("\x1b[21~\x1b[21;5~\r\nab\x7f\x1b")}));
  Seed("key_decoder", "runaway",
       Join({{1, 20}, Text("\x1b[" + std::string(40, '1') + "~x\x1b[[A\xc3\xa9\xe2\x96\x91")}));
}

void EditorSeeds() {
  // MaxLen 3, "ABC", column 1: Right, then End.
  Seed("edit_text", "right-end-full-field",
       Join({{2}, ShortPiece(Text("ABC")), {0}, Text("\x1b[C\x1b[F")}));
  Seed("edit_text", "insert-in-front",
       Join({{24}, ShortPiece(Text("C:\\RA")), {5}, Text("\x1b[DD\r")}));
  Seed("edit_text", "overwrite-at-end",
       Join({{24}, ShortPiece(Text("AB")), {5}, Text("\x1b[2~\x1b[FCD\r")}));
  Seed("edit_text", "fill-the-field", Join({{4}, ShortPiece({}), {0}, Text("\x1b[Cabcdef")}));
  Seed("edit_text", "escape", Join({{9}, ShortPiece(Text("Old")), {0}, Text("x\x08\x1b[3~\x1b")}));
  // Min 1, Max 12, value 1 + 12 / 2 = 7.
  const Bytes bounds = Join({Word(1), Word(12), Word(12)});
  Seed("edit_number", "over-max", Join({bounds, {10}, Text("13\r")}));
  Seed("edit_number", "minus", Join({bounds, {10}, Text("-5\r")}));
  Seed("edit_number", "page-down", Join({bounds, {10}, Text("5\x1b[6~")}));
  Seed("edit_number", "undo", Join({Word(1900), Word(2000), Word(184), {10}, Text("19\x1b")}));
  Seed("edit_number", "shaded-zero", Join({Word(1), Word(12), Word(1), {10}, Text("\r")}));
  Seed("edit_number", "rub-out", Join({bounds, {10}, Text("1\x08x\x1b[A")}));
}

// A few small files of the real boards, written by other Hudson software.
void RealBoardSeeds(const fs::path& realBoards) {
  const fs::path golded = realBoards / "golded-120";
  Seed("config_record", "real-board", suite_test::ReadBytes(golded / "korvanex.cfg"));
  Seed("area_list", "real-board-a",
       Join({{1}, suite_test::ReadBytes(golded / "lists" / "AREAS.BBS")}));
  Seed("area_list", "real-board-b",
       Join({{1}, suite_test::ReadBytes(realBoards / "mk-3000" / "lists" / "AREAS.BBS")}));
  Seed("scan_pointer", "real-board",
       Join({{0}, Word(0), suite_test::ReadBytes(golded / "msgbase" / "msginfo.bbs")}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER [REAL_BOARDS_FOLDER]\n", argv[0]);
    return 2;
  }
  corpus = argv[1];
  work = suite_test::MakeScratchFolder("fuzz-seeds");
  ConfigSeeds();
  TallySeeds();
  ScanPointerSeeds();
  AreaListSeeds();
  MessageBaseSeeds();
  BoardListSeeds();
  OriginSeeds();
  KeySeeds();
  EditorSeeds();
  if (argc == 3) RealBoardSeeds(argv[2]);
  return 0;
}
