#include "history/schema.h"

#include <unistd.h>

#include <span>
#include <string>

#include "platform/stop/dos_errors.h"
#include "platform/stop/error_report.h"

namespace history {

namespace {

// The exit code of a program that refuses korvan.db.
constexpr int kHistoryRefusedExitCode = 12;

// The tables of schema 3. Names and addresses are code page 437 bytes, as the message
// base and the tally files hold them. Day numbers are integers; the views turn them into
// ISO dates. A run whose `proof` is not NULL has not been seen in place yet: its rows
// count nowhere until the next start finds its tally files and korvan.num holding what
// the proof names (then it is cleared), or not (then the run goes).
//
// What a run credited in an area is one row of `area_run`, keyed by period and run:
// `credits` a JSON array of [name, address, messages, blocks, replies], one an author,
// `hours` one of [day, hour, messages] (null for a day or an hour the message did not
// say). A period's opening records (the tally file the history found it with) are one
// row of `opening`: [name, address, posts, blocks] in record order. In both, a name or
// an address is a JSON string of its bytes (", \ and the bytes below 0x20 escaped,
// every other byte as it is), or, where it holds a NUL (which a JSON string can't bring
// back), the id of its row in `text`.
//
// A closed period's records are rows of `tally`, their names and addresses ids in
// `text`. They keep their position by posts (ties by name, then address, then record:
// 1, 2, 3, ...) and, in `tie`, how many records of the same posts come before them in
// that order: their place by posts (RANK()) is position - tie, kept so because a tie
// takes less room than a place. `tally_first_ten` holds the records of the first ten
// positions: korvan.db(5)'s top 10 reads those alone. `first_seen` holds each area's
// authors with the first period whose closing records named them, so that new posters
// need not be looked for in every closed record.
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
)sql";

// The packed tables, also the step from schema 2 to 3.
constexpr const char* kPackedTables = R"sql(
CREATE TABLE area_run (
  run INTEGER NOT NULL,
  period INTEGER NOT NULL,
  credits TEXT,
  hours TEXT,
  PRIMARY KEY (period, run)
) WITHOUT ROWID;
CREATE INDEX area_run_of_run ON area_run (run);
CREATE TABLE opening (
  snapshot INTEGER PRIMARY KEY,
  records TEXT NOT NULL
);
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
  WITH ps AS MATERIALIZED (SELECT * FROM period_state)
  SELECT * FROM (
  SELECT a.name AS area, date(ps.start_day + 1720981.5) AS period_start, n.value AS name,
         ad.value AS address, t.posts AS messages, t.blocks AS blocks, t.replies AS replies,
         t.key - ps.closing * 1024 + 1 AS record, date(ps.end_day + 1720981.5) AS period_end,
         t.position - t.tie AS place, date(fp.start_day + 1720981.5) AS first_closed,
         t.position AS position
  FROM ps
    JOIN tally t ON t.key BETWEEN ps.closing * 1024 AND ps.closing * 1024 + 1023
    JOIN area a ON a.id = ps.area
    JOIN text n ON n.id = t.name
    JOIN text ad ON ad.id = t.address
    LEFT JOIN first_seen f ON f.area = ps.area AND f.name = t.name
    LEFT JOIN period fp ON fp.id = f.period AND fp.closed_by IN (SELECT id FROM settled_run)
  WHERE ps.closing IS NOT NULL)
  UNION ALL
  SELECT * FROM (
  SELECT a.name, date(ps.start_day + 1720981.5), g.name, g.address, g.messages, g.blocks,
         g.replies, NULL, date(ps.end_day + 1720981.5),
         RANK() OVER (PARTITION BY g.period ORDER BY g.messages DESC),
         date(fp.start_day + 1720981.5),
         ROW_NUMBER() OVER (PARTITION BY g.period ORDER BY g.messages DESC, g.name, g.address)
  FROM (
    SELECT u.period AS period, u.name AS name, u.address AS address,
           SUM(u.messages) AS messages, SUM(u.blocks) AS blocks, SUM(u.replies) AS replies,
           MAX(u.latest)
    FROM (
      SELECT ps.period AS period, CASE WHEN n.type = 'integer' THEN (SELECT value FROM text WHERE id = n.atom) ELSE n.atom END AS name,
             CASE WHEN ad.type = 'integer' THEN (SELECT value FROM text WHERE id = ad.atom) ELSE ad.atom END AS address,
             m.atom AS messages, b.atom AS blocks, NULL AS replies, r.key AS latest
      FROM ps JOIN opening o ON o.snapshot = ps.opening, json_each(o.records) r,
        json_each(r.value, '$[0]') n, json_each(r.value, '$[1]') ad,
        json_each(r.value, '$[2]') m, json_each(r.value, '$[3]') b
      WHERE ps.closing IS NULL
      UNION ALL
      SELECT ps.period, CASE WHEN n.type = 'integer' THEN (SELECT value FROM text WHERE id = n.atom) ELSE n.atom END,
             CASE WHEN ad.type = 'integer' THEN (SELECT value FROM text WHERE id = ad.atom) ELSE ad.atom END,
             m.atom, b.atom, re.atom, (k.run + 1) * 1048576 + c.key
      FROM ps JOIN area_run k ON k.period = ps.period, json_each(k.credits) c,
        json_each(c.value, '$[0]') n, json_each(c.value, '$[1]') ad,
        json_each(c.value, '$[2]') m, json_each(c.value, '$[3]') b, json_each(c.value, '$[4]') re
      WHERE ps.closing IS NULL AND k.run IN (SELECT id FROM settled_run)) u
    GROUP BY u.period, u.name) g
    JOIN ps ON ps.period = g.period
    JOIN area a ON a.id = ps.area
    LEFT JOIN text tx ON tx.value = g.name
    LEFT JOIN first_seen f ON f.area = ps.area AND f.name = tx.id
    LEFT JOIN period fp ON fp.id = f.period AND fp.closed_by IN (SELECT id FROM settled_run)
  ORDER BY g.period, 12);

CREATE VIEW poster_runs AS
  SELECT k.run AS run, a.name AS area,
         CASE WHEN n.type = 'integer' THEN (SELECT value FROM text WHERE id = n.atom) ELSE n.atom END AS name,
         m.atom AS messages, b.atom AS blocks, re.atom AS replies
  FROM area_run k
    JOIN period p ON p.id = k.period
    JOIN area a ON a.id = p.area,
    json_each(k.credits) c, json_each(c.value, '$[0]') n, json_each(c.value, '$[2]') m,
    json_each(c.value, '$[3]') b, json_each(c.value, '$[4]') re
  WHERE k.run IN (SELECT id FROM settled_run)
  ORDER BY k.run, a.name, 3;

CREATE VIEW area_hours AS
  SELECT a.name AS area, date(d.atom + 1720981.5) AS day, t.atom AS hour,
         SUM(m.atom) AS messages
  FROM area_run k
    JOIN period p ON p.id = k.period
    JOIN area a ON a.id = p.area,
    json_each(k.hours) h, json_each(h.value, '$[0]') d, json_each(h.value, '$[1]') t,
    json_each(h.value, '$[2]') m
  WHERE k.run IN (SELECT id FROM settled_run)
  GROUP BY a.name, d.atom, t.atom
  ORDER BY a.name, d.atom, t.atom;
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
// goes from places to positions, and the period figures lose their index by run (only a
// run's settling asks so). Schema 1's credits go on to 3 as they are.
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

// Schema 2 to 3: each run's credits and hours in an area become one row of `area_run`,
// each opening's records one row of `opening`; their names and addresses stay ids.
constexpr const char* kToSchema3 = R"sql(
INSERT INTO area_run (run, period, credits)
  SELECT run, period, json_group_array(json_array(name, address, messages, blocks, replies))
  FROM (SELECT * FROM credit ORDER BY period, run, name) GROUP BY period, run;
INSERT INTO area_run (run, period, hours)
  SELECT run, period, json_group_array(json_array(day, hour, messages))
  FROM (SELECT * FROM hour_count ORDER BY period, run, rowid) WHERE true GROUP BY period, run
  ON CONFLICT (period, run) DO UPDATE SET hours = excluded.hours;
INSERT INTO opening (snapshot, records)
  SELECT snapshot, json_group_array(json_array(name, address, posts, blocks))
  FROM (SELECT s.id AS snapshot, t.name AS name, t.address AS address, t.posts AS posts,
               t.blocks AS blocks
        FROM snapshot s JOIN tally t ON t.key BETWEEN s.id * 1024 AND s.id * 1024 + 1023
        WHERE s.kind = 0 ORDER BY t.key)
  GROUP BY snapshot;
DELETE FROM tally WHERE key / 1024 IN (SELECT id FROM snapshot WHERE kind = 0);
DROP TABLE credit;
DROP TABLE hour_count;
)sql";

// Brings a database of an older schema (0: an empty one) up to this one in one
// transaction that ends with the views made anew and user_version raised: a stop on the
// way leaves the file as it was, whose own views still read it.
void Migrate(dos::Database& database, int64_t version) {
  if (version < 1) {
    CreateSchema(database);
    return;
  }
  if (version >= kSchemaVersion) return;
  dos::Transaction transaction(database);
  for (const char* view : kViewNames) database.Execute(std::string("DROP VIEW ") + view);
  if (version < 2) database.Execute(kToSchema2);
  database.Execute(kPackedTables);
  database.Execute(kToSchema3);
  database.Execute(kViews);
  database.Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  transaction.Commit();
}

}  // namespace

bool HistoryIsPresent() { return access(kHistoryFileName, F_OK) == 0; }

void CreateSchema(dos::Database& database) {
  dos::Transaction transaction(database);
  database.Execute(kTables);
  database.Execute(kPackedTables);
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

// The tables a run without /n writes, and those korvastat reads: those of every schema,
// then those of schema 3 and those of the schemas before it.
constexpr const char* kCheckedDaily[] = {
    "PRAGMA quick_check(text)",     "PRAGMA quick_check(run)",
    "PRAGMA quick_check(area)",     "PRAGMA quick_check(period)",
    "PRAGMA quick_check(snapshot)", "PRAGMA quick_check(period_figures)",
};
constexpr const char* kCheckedDailyPacked[] = {"PRAGMA quick_check(area_run)",
                                               "PRAGMA quick_check(opening)"};
constexpr const char* kCheckedDailyBefore3[] = {"PRAGMA quick_check(credit)",
                                                "PRAGMA quick_check(hour_count)"};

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
  const int64_t version = database.QueryInt("PRAGMA user_version");
  if (version == 0) return;  // empty: nothing to check yet
  std::string check = "ok";
  if (scope == HistoryCheck::Whole) {
    check = database.QueryText("PRAGMA quick_check");
  } else {
    const std::span<const char* const> own =
        version >= 3 ? std::span<const char* const>(kCheckedDailyPacked)
                     : std::span<const char* const>(kCheckedDailyBefore3);
    for (std::span<const char* const> parts : {std::span<const char* const>(kCheckedDaily), own}) {
      for (const char* part : parts) {
        if (check == "ok") check = database.QueryText(part);
      }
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
