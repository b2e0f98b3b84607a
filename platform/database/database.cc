/*
 * Drives SQLite's C API and turns its failures into the program's run-time error stop. An opened
 * Database hands out statements that are bound, stepped and reset; each keeps a pointer back to
 * its Database, so a failed Step reaches Fail, which picks the DOS number, words the report and
 * does not return. The Try calls and JournalAwaitsPlayback hand the outcome back to the caller
 * instead. Transaction brackets writes on the same connection, and BatchInsert gathers values
 * until a full batch can go through one prepared statement, leaving the rest to Flush.
 */
#include "platform/database/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "platform/stop/error_report.h"

namespace dos {

int DosErrorOfDatabase(int result, int hostErrno) {
  // Open turns on extended result codes, which carry the primary code in their low byte:
  // SQLITE_IOERR_WRITE is 778, and 778 & 0xFF is 10, SQLITE_IOERR.
  switch (result & 0xFF) {
    case SQLITE_FULL:
      return kDiskFull;
    case SQLITE_NOMEM:
      return kOutOfMemory;
    case SQLITE_READONLY:
      return hostErrno == EROFS ? kWriteProtected : kAccessDenied;
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_AUTH:
      return kAccessDenied;
    case SQLITE_CANTOPEN:
      return hostErrno != 0 ? DosErrorFromHost(hostErrno, HostOperation::Open) : kFileNotFound;
    case SQLITE_IOERR:
      // A full disk or quota can also surface as an I/O error, so it is picked out before the
      // general table is asked.
      if (hostErrno == ENOSPC || hostErrno == EDQUOT) return kDiskFull;
      return hostErrno != 0 ? DosErrorFromHost(hostErrno, HostOperation::Write) : kHardwareFailure;
    default:
      return kHardwareFailure;
  }
}

// Handle is null when SQLite could not even allocate a connection; the text then comes from the
// result code alone.
void Database::Fail(int result, const Site& where) const {
  const int hostErrno = Handle != nullptr ? sqlite3_system_errno(Handle) : 0;
  const int number = DosErrorOfDatabase(result, hostErrno);
  const std::string said = Handle != nullptr ? sqlite3_errmsg(Handle) : sqlite3_errstr(result);
  std::string report;
  const int primary = result & 0xFF;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
      primary == SQLITE_SCHEMA || primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT ||
      primary == SQLITE_MISMATCH) {
    report = "can't use " + Name + " (" + ShownHostPath(Path) + "): it is damaged (" + said +
             ") -- nothing was changed; move " + Name + " away to start a new history";
  } else if (number == kAccessDenied && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)) {
    report = "can't use " + Name + " (" + ShownHostPath(Path) +
             "): another program holds it locked (" + said +
             ") -- end the program that has it open (sqlite3?) and start again";
  } else {
    FileFault fault;
    fault.Operation = HostOperation::Write;
    fault.DosName = Name;
    fault.HostPath = Path;
    fault.HostErrno = hostErrno;
    report = FileErrorReport(number, fault) + " (" + said + ")";
  }
  RunTimeError(number, report, where);
}

// ---- TextBuilder ----------------------------------------------------------------------

TextBuilder::~TextBuilder() { ::operator delete(Data); }

// Only grows, and only the Size bytes written so far move over. Growing changes Data, so a pointer
// got earlier from Room is no longer valid.
void TextBuilder::Reserve(size_t size) {
  if (size <= Capacity) return;
  char* grown = static_cast<char*>(::operator new(size));
  if (Size > 0) std::memcpy(grown, Data, Size);
  ::operator delete(Data);
  Data = grown;
  Capacity = size;
}

char* TextBuilder::Room(size_t size) {
  // Growing by at least half keeps the copying rare. With 64 bytes held and 7 written, a request
  // for 64 finds 57 free and reserves max(71, 96) = 96. Size stays as it is until End is called.
  if (Capacity - Size < size) Reserve(std::max(Size + size, Capacity + Capacity / 2));
  return Data + Size;
}

// ---- Statement ----------------------------------------------------------------------

Statement::Statement(Statement&& other) noexcept
    : Owner(std::exchange(other.Owner, nullptr)), Handle(std::exchange(other.Handle, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (Handle != nullptr) sqlite3_finalize(Handle);
    Owner = std::exchange(other.Owner, nullptr);
    Handle = std::exchange(other.Handle, nullptr);
  }
  return *this;
}

Statement::~Statement() {
  if (Handle != nullptr) sqlite3_finalize(Handle);
}

// SQLite accepts a binding only on a statement that is new or has been reset, so after a Step
// comes Reset before the next Bind.
Statement& Statement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(Handle, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so the caller's text need not
  // outlive it.
  sqlite3_bind_text64(Handle, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& Statement::BindBlob(int index, std::span<const uint8_t> bytes) {
  // A blob of no bytes is still a blob, not NULL.
  static const uint8_t kNothing = 0;
  // SQLite binds NULL for a null pointer, which an empty span may carry; the address of kNothing
  // with length 0 avoids that.
  sqlite3_bind_blob64(Handle, index, bytes.empty() ? &kNothing : bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindTaken(int index, TextBuilder& text) {
  // SQLite frees it once the binding changes, also where binding fails.
  sqlite3_bind_text64(
      Handle, index, std::exchange(text.Data, nullptr), std::exchange(text.Size, 0),
      [](void* taken) { ::operator delete(taken); }, SQLITE_UTF8);
  // With the memory gone, a capacity left standing would let Room hand out an address based on a
  // null pointer.
  text.Capacity = 0;
  return *this;
}

void Statement::ClearBindings() { sqlite3_clear_bindings(Handle); }

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(Handle, index);
  return *this;
}

bool Statement::Step(const Site& where) {
  const int result = sqlite3_step(Handle);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // Fail never returns, so this path needs no value.
  Owner->Fail(result, where);
}

void Statement::Run(const Site& where) {
  while (Step(where)) {
  }
  Reset();
}

// Resets after a failure too, so the statement can be bound and run again; the outcome is kept in
// `result` beforehand.
bool Statement::TryRun() {
  int result;
  while ((result = sqlite3_step(Handle)) == SQLITE_ROW) {
  }
  Reset();
  return result == SQLITE_DONE;
}

void Statement::Reset() { sqlite3_reset(Handle); }

int Statement::ColumnCount() const { return sqlite3_column_count(Handle); }

int64_t Statement::Int(int column) const { return sqlite3_column_int64(Handle, column); }

// Int gives 0 for NULL, so only this tells the two apart. Ask before reading the column another
// way, since SQLite leaves the type undefined after a conversion.
bool Statement::IsNull(int column) const {
  return sqlite3_column_type(Handle, column) == SQLITE_NULL;
}

std::string_view Statement::Text(int column) const {
  // The text call comes before the byte count because it may convert the value, and the count must
  // be that of the converted text. The view lasts only until the next Step or Reset, or the end of
  // the statement.
  const auto* text = sqlite3_column_text(Handle, column);
  const int size = sqlite3_column_bytes(Handle, column);
  if (text == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::span<const uint8_t> Statement::Blob(int column) const {
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(Handle, column));
  const int size = sqlite3_column_bytes(Handle, column);
  // SQLite returns a null pointer for a blob of no bytes as well as for NULL, so both come back
  // empty; IsNull separates them.
  if (bytes == nullptr) return {};
  return std::span<const uint8_t>(bytes, static_cast<size_t>(size));
}

// ---- Database -----------------------------------------------------------------------

Database Database::Open(std::string hostPath, std::string dosName, Access access, bool create,
                        const Site& where) {
  Database database;
  // Path and Name are set before the open because Fail puts them in its report.
  database.Path = std::move(hostPath);
  database.Name = std::move(dosName);
  int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create && access == Access::ReadWrite) flags |= SQLITE_OPEN_CREATE;
  // No shared cache, no URI names: the path is a file's path and nothing else.
  flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_EXRESCODE;
  // SQLite normally gives a handle even when opening fails; Fail reads the message and the errno
  // from it.
  const int result = sqlite3_open_v2(database.Path.c_str(), &database.Handle, flags, nullptr);
  if (result != SQLITE_OK) database.Fail(result, where);
  // A statement that names no data may still come from no one but this program.
  sqlite3_db_config(database.Handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(database.Handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(database.Handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  return database;
}

Database::Database(Database&& other) noexcept
    : Handle(std::exchange(other.Handle, nullptr)),
      Path(std::move(other.Path)),
      Name(std::move(other.Name)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    Close();
    Handle = std::exchange(other.Handle, nullptr);
    Path = std::move(other.Path);
    Name = std::move(other.Name);
  }
  return *this;
}

Database::~Database() { Close(); }

void Database::Close() {
  if (Handle == nullptr) return;
  // sqlite3_close_v2 puts off freeing the connection until its last statement is finalized, so a
  // Statement may be destroyed after its Database.
  sqlite3_close_v2(Handle);
  Handle = nullptr;
}

void Database::Execute(std::string_view sql, const Site& where) {
  // sqlite3_exec needs a closing NUL, which a string_view does not promise.
  const std::string text(sql);
  const int result = sqlite3_exec(Handle, text.c_str(), nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) Fail(result, where);
}

int Database::TryExecute(const char* sql) {
  // Lets a Transaction whose database was closed meanwhile still be destroyed: its ROLLBACK just
  // returns a code.
  if (Handle == nullptr) return SQLITE_MISUSE;
  return sqlite3_exec(Handle, sql, nullptr, nullptr, nullptr);
}

// The statement keeps this Database's address for reporting failures, so the object must stay in
// place while the statement is in use. Only the first SQL statement in `sql` is compiled.
Statement Database::Prepare(std::string_view sql, const Site& where) {
  sqlite3_stmt* statement = nullptr;
  const int result = sqlite3_prepare_v3(Handle, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (result != SQLITE_OK) Fail(result, where);
  return Statement(this, statement);
}

int64_t Database::QueryInt(std::string_view sql, const Site& where) {
  Statement statement = Prepare(sql, where);
  return statement.Step(where) ? statement.Int(0) : 0;
}

std::string Database::QueryText(std::string_view sql, const Site& where) {
  Statement statement = Prepare(sql, where);
  // The text is copied out because the view ends with the local statement.
  return statement.Step(where) ? std::string(statement.Text(0)) : std::string();
}

bool Database::JournalAwaitsPlayback() {
  sqlite3_stmt* statement = nullptr;
  // Preparing has to read the schema, so a waiting journal can show up here already. Prepare is
  // not used, as it would stop the program; any other failure answers false.
  if (sqlite3_prepare_v2(Handle, "SELECT 1 FROM sqlite_schema LIMIT 1", -1, &statement, nullptr) !=
      SQLITE_OK) {
    const bool hot = sqlite3_extended_errcode(Handle) == SQLITE_READONLY_ROLLBACK;
    sqlite3_finalize(statement);
    return hot;
  }
  const int result = sqlite3_step(statement);
  sqlite3_finalize(statement);
  // Comparing with this extended code works because Open asked for extended results; the primary
  // code would be plain SQLITE_READONLY.
  return result == SQLITE_READONLY_ROLLBACK;
}

int64_t Database::LastInsertRowId() const { return sqlite3_last_insert_rowid(Handle); }

int Database::Changes() const { return sqlite3_changes(Handle); }

// ---- Transaction --------------------------------------------------------------------

Transaction::Transaction(Database& database, const Site& where) : Owner(&database) {
  // Taking the write lock here makes a conflict with another writer show before any row is
  // written.
  Owner->Execute("BEGIN IMMEDIATE", where);
}

Transaction::~Transaction() {
  // A rollback that fails leaves the journal, which the next opening plays back.
  if (Open) Owner->TryExecute("ROLLBACK");
}

void Transaction::Commit(const Site& where) {
  Owner->Execute("COMMIT", where);
  // Cleared only after COMMIT succeeded, so a stop that unwinds, as the fuzzing hook allows, still
  // leads to the rollback.
  Open = false;
}

// ---- BatchInsert --------------------------------------------------------------------

namespace {

// "head VALUES (?1, ?2), (?3, ?4) tail": the statement of `rows` rows of `columns`.
std::string InsertOfRows(std::string_view head, int columns, int rows, std::string_view tail) {
  std::string sql(head);
  sql += " VALUES ";
  // Numbers run on from row to row, as BindRows expects: with 3 columns the second row is ?4, ?5,
  // ?6.
  int parameter = 0;
  for (int row = 0; row < rows; ++row) {
    sql += row == 0 ? "(" : ", (";
    for (int column = 0; column < columns; ++column)
      sql += (column == 0 ? "?" : ", ?") + std::to_string(++parameter);
    sql += ')';
  }
  sql += ' ';
  sql += tail;
  return sql;
}

}  // namespace

// Prepares nothing yet. `columns` must match the column list in `head`, and 32 times `columns`
// must stay within SQLite's limit on parameters.
BatchInsert::BatchInsert(Database& database, std::string_view head, int columns,
                         std::string_view tail)
    : Owner(&database), Head(head), Tail(tail), Columns(columns) {
  Values.reserve(static_cast<size_t>(columns) * kRowsAtOnce);
}

// `rows` counts only on the first call for a slot; afterwards the slot's statement is reused, so
// each slot must always be asked for the same number of rows.
Statement& BatchInsert::Prepared(Statement& statement, int rows, const Site& where) {
  if (statement.Handle == nullptr)
    statement = Owner->Prepare(InsertOfRows(Head, Columns, rows, Tail), where);
  return statement;
}

// `firstValue` is an index into Values, not a row number. With 3 columns, k = 4 fills parameter 5,
// the second value of the second row.
void BatchInsert::BindRows(Statement& statement, size_t firstValue, size_t rows) {
  const size_t count = rows * static_cast<size_t>(Columns);
  for (size_t k = 0; k < count; ++k) {
    const int parameter = static_cast<int>(k) + 1;
    if (const Value& value = Values[firstValue + k]) {
      statement.Bind(parameter, *value);
    } else {
      // Reset keeps the old bindings, so without this a NULL would take the value the previous
      // batch had in that place.
      statement.BindNull(parameter);
    }
  }
}

// Values is one flat list with no row marks, so each row must hold exactly Columns values or all
// later ones shift. With 3 columns the batch is full at 96 values.
void BatchInsert::Add(std::initializer_list<Value> row, const Site& where) {
  Values.insert(Values.end(), row.begin(), row.end());
  if (Values.size() < static_cast<size_t>(Columns) * kRowsAtOnce) return;
  BindRows(Prepared(Many, kRowsAtOnce, where), 0, kRowsAtOnce);
  Many.Run(where);
  // Emptied only after the run, as BindRows reads from it; the reserved memory stays for the next
  // batch.
  Values.clear();
}

// Nothing calls this on destruction, so the owner must, before committing if the rows belong to a
// transaction.
void BatchInsert::Flush(const Site& where) {
  // Add empties the list at 32 rows, so 0 to 31 are left here and Rest[rows - 1] stays in range.
  // Of 69 rows, 64 went in through Add and 5 go through Rest[4].
  const size_t rows = Values.size() / static_cast<size_t>(Columns);
  if (rows > 0) {
    // One statement for the rest, prepared for its number of rows once a run.
    Statement& rest = Prepared(Rest[rows - 1], static_cast<int>(rows), where);
    BindRows(rest, 0, rows);
    rest.Run(where);
  }
  Values.clear();
}

}  // namespace dos
