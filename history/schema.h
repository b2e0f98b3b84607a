// The board's history, korvan.db in the working folder: an SQLite database that keeps
// every run that committed, what it credited to whom, per day and hour, and every closed
// period with the tally records its files held. Its tables are the suite's own; the
// views (korvan.db(5)) are what the sysop and korvastat read, and stay the same from one
// schema to the next.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/database/database.h"

namespace history {

inline constexpr const char* kHistoryFileName = "korvan.db";
// PRAGMA application_id of every korvan.db: "KVXH".
inline constexpr int64_t kApplicationId = 0x4B565848;
// PRAGMA user_version: the schema this build writes and reads.
inline constexpr int64_t kSchemaVersion = 3;

// Day numbers (shared/calendar.h) are kept as integers; this added to one gives its
// Julian day, from which SQLite's date() makes an ISO date.
inline constexpr double kJulianDayOfDayNumberZero = 1720981.5;

// Whether korvan.db is in the working folder.
bool HistoryIsPresent();

// Writes the schema (tables, views, application_id and user_version) into an empty
// database, in one transaction.
void CreateSchema(dos::Database& database);

// The settings of every connection that writes: the rollback journal (which works on a
// network share and beside a DOS emulator), flushed in full at every commit.
void UseDurableJournal(dos::Database& database);

// Opens korvan.db for a run that writes to it, or stops before anything changed with one
// line on standard error naming korvan.db and what to do: a database that is not the
// suite's, one of a newer schema, or one that fails PRAGMA quick_check. An older schema
// is brought up to date first, each step in one transaction.
// How much of the file is checked: everything, or every table but the closed periods'
// tally records, which only a run with /n writes (a damaged page there is still found
// when it is read).
enum class HistoryCheck { Whole, WhatRunsWrite };
dos::Database OpenHistoryForWriting(HistoryCheck check);

// The same for a reader: nullopt when there is no korvan.db; the same stops otherwise.
// `journalLeft` is set, and nullopt given, when a writer that stopped left a journal that
// must be played back before anything can be read.
std::optional<dos::Database> OpenHistoryForReading(bool& journalLeft);

// What a database's header says it is.
enum class HistoryKind { Ours, Newer, Foreign };
HistoryKind KindOf(dos::Database& database);

}  // namespace history
