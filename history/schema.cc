#include "history/schema.h"

#include <unistd.h>

#include <string>

#include "platform/stop/dos_errors.h"
#include "platform/stop/error_report.h"

namespace history {

namespace {

// The exit code of a program that refuses korvan.db.
constexpr int kHistoryRefusedExitCode = 12;

// What each run credited to each author of an area, keyed by period, name and run (the
// views and /n read a period's credits; only the settling of a run reads a run's): the
// columns, after the table's name.
constexpr const char* kCreditColumns = R"sql( (
  run INTEGER NOT NULL,
  period INTEGER NOT NULL,
  name INTEGER NOT NULL,
  address INTEGER NOT NULL,
  messages INTEGER NOT NULL,
  blocks INTEGER NOT NULL,
  replies INTEGER NOT NULL,
  PRIMARY KEY (period, name, run)
) WITHOUT ROWID)sql";

// The tables of schema 2. Names and addresses are kept once, in `text`, as the message
// base and the tally files hold them (code page 437 bytes). Day numbers are integers; the
// views turn them into ISO dates. A run whose `proof` is not NULL has not been seen in
// place yet: its rows count nowhere until the next start finds its tally files and
// korvan.num holding what the proof names (then it is cleared), or not (then the run goes).
// A closed period's records keep their position by posts (ties by name, then address,
// then record: 1, 2, 3, ...) and, in `tie`, how many records of the same posts come
// before them in that order: their place by posts (RANK()) is position - tie, kept so
// because a tie takes less room than a place. `tally_first_ten` holds the records of the
// first ten positions: korvan.db(5)'s top 10 reads those alone. `first_seen` holds each
// area's authors with the first period whose closing records named them, so that new
// posters need not be looked for in every closed record. The credits are created from
// kCreditColumns.
constexpr const char* kTables = R"sql(
CREATE TABLE text (
  id INTEGER PRIMARY KEY,
  value TEXT NOT NULL UNIQUE
);
CREATE TABLE run (
  id INTEGER PRIMARY KEY,
  started TEXT NOT NULL,
  switches TEXT NOT NULL,
  pointer_before INTEGER NOT NULL,
  pointer_after INTEGER,
  messages INTEGER,
  proof BLOB
);
CREATE TABLE area (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  board INTEGER NOT NULL
);
CREATE TABLE period (
  id INTEGER PRIMARY KEY,
  area INTEGER NOT NULL,
  start_day INTEGER NOT NULL,
  end_day INTEGER,
  opened_by INTEGER NOT NULL,
  closed_by INTEGER
);
CREATE INDEX period_of_area ON period (area, closed_by);
CREATE INDEX period_closed_by ON period (closed_by);
CREATE INDEX period_opened_by ON period (opened_by);
CREATE TABLE snapshot (
  id INTEGER PRIMARY KEY,
  period INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  run INTEGER NOT NULL
);
CREATE INDEX snapshot_of_period ON snapshot (period, kind);
CREATE INDEX snapshot_of_run ON snapshot (run);
CREATE TABLE tally (
  key INTEGER PRIMARY KEY,
  name INTEGER NOT NULL,
  address INTEGER NOT NULL,
  posts INTEGER NOT NULL,
  blocks INTEGER NOT NULL,
  replies INTEGER,
  tie INTEGER NOT NULL,
  position INTEGER
);
CREATE INDEX tally_first_ten ON tally (key) WHERE position <= 10;
CREATE TABLE first_seen (
  area INTEGER NOT NULL,
  name INTEGER NOT NULL,
  period INTEGER NOT NULL,
  PRIMARY KEY (area, name)
) WITHOUT ROWID;
CREATE TABLE period_figures (
  run INTEGER NOT NULL,
  period INTEGER NOT NULL,
  messages INTEGER NOT NULL,
  posters INTEGER NOT NULL,
  PRIMARY KEY (period, run)
) WITHOUT ROWID;
CREATE TABLE hour_count (
  run INTEGER NOT NULL,
  period INTEGER NOT NULL,
  day INTEGER,
  hour INTEGER,
  messages INTEGER NOT NULL
);
CREATE INDEX hour_count_of_run ON hour_count (run);
)sql";

// The views, as every schema since the first has them; a migration drops and makes them
// anew, so that they always read this build's tables.
constexpr const char* kViewNames[] = {"settled_run",    "runs",        "period_state", "periods",
                                      "poster_periods", "poster_runs", "area_hours"};
constexpr const char* kViews = R"sql(
CREATE VIEW settled_run AS SELECT id FROM run WHERE proof IS NULL;

CREATE VIEW runs AS
  SELECT id AS run, started, switches, pointer_before, pointer_after, messages
  FROM run WHERE proof IS NULL ORDER BY id;

CREATE VIEW period_state AS
  SELECT p.id AS period, p.area AS area, p.start_day AS start_day,
         CASE WHEN p.closed_by IN (SELECT id FROM settled_run) THEN p.end_day END AS end_day,
         (SELECT s.id FROM snapshot s WHERE s.period = p.id AND s.kind = 1
            AND s.run IN (SELECT id FROM settled_run)) AS closing,
         (SELECT s.id FROM snapshot s WHERE s.period = p.id AND s.kind = 0) AS opening
  FROM period p WHERE p.opened_by IN (SELECT id FROM settled_run);

CREATE VIEW periods AS
  SELECT a.name AS area, a.board AS board,
         date(ps.start_day + 1720981.5) AS period_start,
         date(ps.end_day + 1720981.5) AS period_end,
         IFNULL((SELECT f.messages FROM period_figures f WHERE f.period = ps.period
                   AND +f.run IN (SELECT id FROM settled_run) ORDER BY f.run DESC LIMIT 1),
                0) AS messages,
         IFNULL((SELECT f.posters FROM period_figures f WHERE f.period = ps.period
                   AND +f.run IN (SELECT id FROM settled_run) ORDER BY f.run DESC LIMIT 1),
                0) AS posters
  FROM period_state ps JOIN area a ON a.id = ps.area
  ORDER BY a.name, ps.start_day, ps.period;

CREATE VIEW poster_periods AS
  SELECT a.name AS area, date(ps.start_day + 1720981.5) AS period_start, n.value AS name,
         ad.value AS address, t.posts AS messages, t.blocks AS blocks, t.replies AS replies,
         t.key - ps.closing * 1024 + 1 AS record, date(ps.end_day + 1720981.5) AS period_end, t.position - t.tie AS place,
         (SELECT date(fp.start_day + 1720981.5) FROM first_seen f JOIN period fp
            ON fp.id = f.period WHERE f.area = ps.area AND f.name = t.name
            AND fp.closed_by IN (SELECT id FROM settled_run)) AS first_closed,
         t.position AS position
  FROM period_state ps
    JOIN tally t ON t.key BETWEEN ps.closing * 1024 AND ps.closing * 1024 + 1023
    JOIN area a ON a.id = ps.area
    JOIN text n ON n.id = t.name
    JOIN text ad ON ad.id = t.address
  WHERE ps.closing IS NOT NULL
  UNION ALL
  SELECT * FROM (
  SELECT a.name, date(ps.start_day + 1720981.5), n.value, ad.value, SUM(u.messages),
         SUM(u.blocks), SUM(u.replies), NULL, date(ps.end_day + 1720981.5),
         RANK() OVER (PARTITION BY u.period ORDER BY SUM(u.messages) DESC),
         (SELECT date(fp.start_day + 1720981.5) FROM first_seen f JOIN period fp
            ON fp.id = f.period WHERE f.area = ps.area AND f.name = u.name_id
            AND fp.closed_by IN (SELECT id FROM settled_run)),
         ROW_NUMBER() OVER (PARTITION BY u.period ORDER BY SUM(u.messages) DESC, n.value,
                            ad.value)
  FROM (
    SELECT ps.period AS period, t.name AS name_id, t.address AS address_id,
           t.posts AS messages, t.blocks AS blocks, NULL AS replies
    FROM period_state ps JOIN tally t
      ON t.key BETWEEN ps.opening * 1024 AND ps.opening * 1024 + 1023
    WHERE ps.closing IS NULL AND ps.opening IS NOT NULL
    UNION ALL
    SELECT c.period, c.name, c.address, c.messages, c.blocks, c.replies
    FROM credit c JOIN period_state ps ON ps.period = c.period
    WHERE ps.closing IS NULL AND c.run IN (SELECT id FROM settled_run)) u
    JOIN period_state ps ON ps.period = u.period
    JOIN area a ON a.id = ps.area
    JOIN text n ON n.id = u.name_id
    JOIN text ad ON ad.id = u.address_id
  GROUP BY u.period, u.name_id);

CREATE VIEW poster_runs AS
  SELECT c.run AS run, a.name AS area, n.value AS name, c.messages, c.blocks, c.replies
  FROM credit c
    JOIN period p ON p.id = c.period
    JOIN area a ON a.id = p.area
    JOIN text n ON n.id = c.name
  WHERE c.run IN (SELECT id FROM settled_run)
  ORDER BY c.run, a.name, n.value;

CREATE VIEW area_hours AS
  SELECT a.name AS area, date(h.day + 1720981.5) AS day, h.hour AS hour,
         SUM(h.messages) AS messages
  FROM hour_count h
    JOIN period p ON p.id = h.period
    JOIN area a ON a.id = p.area
  WHERE h.run IN (SELECT id FROM settled_run)
  GROUP BY a.name, h.day, h.hour
  ORDER BY a.name, h.day, h.hour;
)sql";

std::string RefusalReport(const dos::Database& database, std::string_view why,
                          std::string_view remedy) {
  return "can't use " + database.DosName() + " (" + dos::ShownHostPath(database.HostPath()) +
         "): " + std::string(why) + " -- nothing was changed; " + std::string(remedy) + "move " +
         database.DosName() + " away to start a new history";
}

// A korvan.db of another program or of a newer suite is not a fault: the stop has an exit
// code of its own and no "Runtime error" line.
[[noreturn]] void Refuse(const dos::Database& database, std::string_view why,
                         std::string_view remedy = "") {
  dos::Exit(kHistoryRefusedExitCode, RefusalReport(database, why, remedy));
}

// Schema 1 to 2: every record kept so far gets its position, by the order WriteSnapshot
// gives it, and its place becomes its tie (position - place); the index of the first ten
// goes from places to positions; the credits are keyed by period, name and run, without
// an index by period of their own, and the period figures lose their index by run (only
// a run's settling asks so).
constexpr const char* kToSchema2 = R"sql(
DROP INDEX tally_top_ten;
ALTER TABLE tally RENAME COLUMN place TO tie;
ALTER TABLE tally ADD COLUMN position INTEGER;
UPDATE tally SET position = ordered.position, tie = ordered.position - tally.tie FROM (
  SELECT t.key AS key, ROW_NUMBER() OVER (PARTITION BY t.key / 1024
    ORDER BY t.posts DESC, n.value, ad.value, t.key) AS position
  FROM tally t JOIN text n ON n.id = t.name JOIN text ad ON ad.id = t.address) AS ordered
WHERE tally.key = ordered.key;
CREATE INDEX tally_first_ten ON tally (key) WHERE position <= 10;
DROP INDEX period_figures_of_run;
)sql";

// Schema 1 to 2, the credits' part: their new table, filled from the old one.
constexpr const char* kCreditsToSchema2 = R"sql(
INSERT INTO credit_by_period SELECT * FROM credit;
DROP TABLE credit;
ALTER TABLE credit_by_period RENAME TO credit;
)sql";

// Brings a database of an older schema (0: an empty one) up to this one, each step in a
// transaction of its own that ends with the views made anew and user_version raised.
void Migrate(dos::Database& database, int64_t version) {
  if (version < 1) {
    CreateSchema(database);
    return;
  }
  if (version < 2) {
    dos::Transaction transaction(database);
    for (const char* view : kViewNames) database.Execute(std::string("DROP VIEW ") + view);
    database.Execute(kToSchema2);
    database.Execute(std::string("CREATE TABLE credit_by_period") + kCreditColumns);
    database.Execute(kCreditsToSchema2);
    database.Execute(kViews);
    database.Execute("PRAGMA user_version = 2");
    transaction.Commit();
  }
}

}  // namespace

bool HistoryIsPresent() { return access(kHistoryFileName, F_OK) == 0; }

void CreateSchema(dos::Database& database) {
  dos::Transaction transaction(database);
  database.Execute(kTables);
  database.Execute(std::string("CREATE TABLE credit") + kCreditColumns);
  database.Execute(kViews);
  database.Execute("PRAGMA application_id = " + std::to_string(kApplicationId));
  database.Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  transaction.Commit();
}

void UseDurableJournal(dos::Database& database) {
  database.Execute("PRAGMA journal_mode = DELETE");
  database.Execute("PRAGMA synchronous = FULL");
}

HistoryKind KindOf(dos::Database& database) {
  const int64_t application = database.QueryInt("PRAGMA application_id");
  const int64_t version = database.QueryInt("PRAGMA user_version");
  if (application == 0 && version == 0 &&
      database.QueryInt("SELECT COUNT(*) FROM sqlite_schema") == 0)
    return HistoryKind::Ours;  // an empty database: the history starts in it
  if (application != kApplicationId) return HistoryKind::Foreign;
  return version > kSchemaVersion ? HistoryKind::Newer : HistoryKind::Ours;
}

namespace {

// The tables a run without /n writes, and those korvastat reads.
constexpr const char* kCheckedDaily[] = {
    "PRAGMA quick_check(text)",       "PRAGMA quick_check(run)",
    "PRAGMA quick_check(area)",       "PRAGMA quick_check(period)",
    "PRAGMA quick_check(snapshot)",   "PRAGMA quick_check(credit)",
    "PRAGMA quick_check(hour_count)", "PRAGMA quick_check(period_figures)",
};

void CheckUsable(dos::Database& database, HistoryCheck scope) {
  switch (KindOf(database)) {
    case HistoryKind::Foreign:
      Refuse(database, "it is not a history of the KORVANEX suite (another application_id)");
    case HistoryKind::Newer:
      Refuse(database,
             "it was written by a newer version of the suite (schema " +
                 std::to_string(database.QueryInt("PRAGMA user_version")) + ", this one knows " +
                 std::to_string(kSchemaVersion) + ")",
             "run the newer version, or ");
    case HistoryKind::Ours:
      break;
  }
  if (database.QueryInt("PRAGMA user_version") == 0) return;  // empty: nothing to check yet
  std::string check = "ok";
  if (scope == HistoryCheck::Whole) {
    check = database.QueryText("PRAGMA quick_check");
  } else {
    for (const char* part : kCheckedDaily) {
      check = database.QueryText(part);
      if (check != "ok") break;
    }
  }
  if (check == "ok") return;
  // A page that can't be read and one that reads wrong look alike to the check: both
  // are the stop of a damaged file (162), as for any other file of the suite.
  dos::RunTimeError(dos::kHardwareFailure,
                    RefusalReport(database, "it is damaged (quick_check: " + check + ")", ""));
}

}  // namespace

dos::Database OpenHistoryForWriting(HistoryCheck check) {
  dos::Database database = dos::Database::Open(kHistoryFileName, kHistoryFileName,
                                               dos::Database::Access::ReadWrite, false);
  UseDurableJournal(database);
  CheckUsable(database, check);
  Migrate(database, database.QueryInt("PRAGMA user_version"));
  return database;
}

std::optional<dos::Database> OpenHistoryForReading(bool& journalLeft) {
  journalLeft = false;
  if (!HistoryIsPresent()) return std::nullopt;
  dos::Database database = dos::Database::Open(kHistoryFileName, kHistoryFileName,
                                               dos::Database::Access::ReadOnly, false);
  if (database.JournalAwaitsPlayback()) {
    journalLeft = true;
    return std::nullopt;
  }
  // Every schema's views answer what a reader asks; a history of an older one is brought
  // up to date by the next run of KORVANEX.
  if (database.QueryInt("PRAGMA user_version") < 1) return std::nullopt;
  CheckUsable(database, HistoryCheck::WhatRunsWrite);
  return database;
}

}  // namespace history
