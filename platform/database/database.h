// An SQLite database of the suite's own, through SQLite's C API: one connection, its
// prepared statements and its transactions. Every value a statement takes is bound as a
// parameter; the text of a statement is always the program's own.
//
// Every failure of SQLite is the run-time error stop, with a line on standard error that
// names the database file and the cause: a full disk 101, a read-only file or file system
// 150 or 5, an I/O error the host's number for it, a damaged file 162.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stop/dos_errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dos {

class Database;

// Text written in place, a piece at a time, then handed to a statement without a copy
// (Statement::BindTaken): the memory goes with it, and the builder is empty again.
class TextBuilder {
 public:
  TextBuilder() = default;
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;
  ~TextBuilder();

  // Room for `size` bytes in all, held from now on; text written so far stays.
  void Reserve(size_t size);
  // Where `size` more bytes may be written at the end; End then says where they ended.
  char* Room(size_t size);
  void End(const char* end) { Size = static_cast<size_t>(end - Data); }
  void Clear() { Size = 0; }
  size_t Length() const { return Size; }
  std::string_view View() const { return {Data, Size}; }

 private:
  friend class Statement;
  char* Data = nullptr;
  size_t Size = 0, Capacity = 0;
};

class Statement {
 public:
  Statement() = default;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters count from 1, as in the statement's text (?1, ?2, ...).
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::span<const uint8_t> bytes);
  Statement& BindNull(int index);
  // `text` as it is, its memory the statement's until the binding changes.
  Statement& BindTaken(int index, TextBuilder& text);
  // Every parameter NULL again, and what they held let go.
  void ClearBindings();
  // The next row: true while there is one. A failure is the error stop.
  bool Step(const Site& where = Site::current());
  // Steps to the end and resets, for a statement that returns no rows.
  void Run(const Site& where = Site::current());
  // The same without the stop: true when it ran to the end.
  bool TryRun();
  // Ready to run again; the bindings stay.
  void Reset();

  // Columns of the current row, counted from 0.
  int ColumnCount() const;
  int64_t Int(int column) const;
  bool IsNull(int column) const;
  std::string_view Text(int column) const;
  std::span<const uint8_t> Blob(int column) const;

 private:
  friend class Database;
  friend class BatchInsert;
  Statement(Database* owner, sqlite3_stmt* statement) : Owner(owner), Handle(statement) {}
  Database* Owner = nullptr;
  sqlite3_stmt* Handle = nullptr;
};

class Database {
 public:
  enum class Access { ReadWrite, ReadOnly };

  // Opens the file at `hostPath`; `dosName` names it in the report of a stop. With
  // `create` a missing file is made (empty) once the first statement writes to it.
  // Every handle is closed with the database; it is never shared between threads.
  static Database Open(std::string hostPath, std::string dosName, Access access, bool create,
                       const Site& where = Site::current());
  Database() = default;
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  bool IsOpen() const { return Handle != nullptr; }
  // Runs statements that take no data (the schema, a pragma with a fixed value).
  void Execute(std::string_view sql, const Site& where = Site::current());
  // The same without the stop: SQLite's result code.
  int TryExecute(const char* sql);
  Statement Prepare(std::string_view sql, const Site& where = Site::current());
  // The first column of the first row of a statement without parameters (a pragma).
  int64_t QueryInt(std::string_view sql, const Site& where = Site::current());
  // The text of the first row of a statement without parameters; empty when none.
  std::string QueryText(std::string_view sql, const Site& where = Site::current());
  // Whether a connection that only reads finds a rollback journal beside the file that
  // must be played back first (a writer that stopped): then it can read nothing.
  bool JournalAwaitsPlayback();
  int64_t LastInsertRowId() const;
  int Changes() const;
  void Close();

  const std::string& HostPath() const { return Path; }
  const std::string& DosName() const { return Name; }
  // The stop over a failed call of this database: the SQLite result code `result`.
  [[noreturn]] void Fail(int result, const Site& where) const;

 private:
  sqlite3* Handle = nullptr;
  std::string Path;
  std::string Name;
};

// A transaction that takes the database for writing at once (BEGIN IMMEDIATE); left
// without Commit it is rolled back.
class Transaction {
 public:
  explicit Transaction(Database& database, const Site& where = Site::current());
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void Commit(const Site& where = Site::current());

 private:
  Database* Owner;
  bool Open = true;
};

// Rows of integers (or NULL) into one table, many rows to one statement: a long run of
// rows costs one statement for every kRowsAtOnce of them instead of one each, and the
// rows left over one more. A row is only in the table once Flush has run or its batch
// was full. Each statement (one for each number of rows) is prepared when it is first
// needed.
class BatchInsert {
 public:
  static constexpr int kRowsAtOnce = 32;
  using Value = std::optional<int64_t>;  // nullopt is NULL

  BatchInsert() = default;
  // `head` names the table and its columns ("INSERT INTO t (a, b)"), `tail` what follows
  // the values (an ON CONFLICT clause, or nothing); `columns` the values a row.
  BatchInsert(Database& database, std::string_view head, int columns, std::string_view tail = "");
  void Add(std::initializer_list<Value> row, const Site& where = Site::current());
  // Writes the rows added since the last full batch.
  void Flush(const Site& where = Site::current());

 private:
  void BindRows(Statement& statement, size_t firstValue, size_t rows);
  Statement& Prepared(Statement& statement, int rows, const Site& where);
  Database* Owner = nullptr;
  std::string Head, Tail;
  Statement Many;
  Statement Rest[kRowsAtOnce - 1];  // of 1 to kRowsAtOnce - 1 rows
  int Columns = 0;
  std::vector<Value> Values;
};

// The DOS error number of SQLite's result `result` with the host's errno `hostErrno`.
int DosErrorOfDatabase(int result, int hostErrno);

}  // namespace dos
