/*
 * Ties the history database to the commit of a run's files. The callbacks set here pass each
 * commit on to the joined log, and at start every run row that still carries a proof is decided by
 * comparing the target files with it. A match clears the proof; anything else takes the run and
 * its rows out.
 */
#include "history/settle.h"

#include <cstdint>
#include <span>
#include <vector>

#include "history/run_log.h"
#include "history/schema.h"
#include "platform/commit/commit_participant.h"
#include "platform/commit/commit_recovery.h"
#include "platform/commit/intent_record.h"

namespace history {

namespace {

RunLog* joinedLog = nullptr;

void LogBeforeRecord(const dos::IntentRecord& record) {
  if (joinedLog != nullptr) joinedLog->BeforeRecord(record);
}

void LogAfterCommit() {
  if (joinedLog != nullptr) joinedLog->AfterCommit();
}

// The proof is an encoded intent record. One that can't be decoded or names no files proves
// nothing, so its run is removed.
bool ProvenInPlace(std::span<const uint8_t> proof) {
  const std::optional<dos::IntentRecord> record = dos::DecodeIntentRecord(proof);
  if (!record || record->Entries.empty()) return false;
  for (const dos::IntentEntry& entry : record->Entries)
    if (!dos::TargetHoldsNewContent(entry)) return false;
  return true;
}

// Removes run `run` and everything it wrote: credits, hours, the periods it began and
// the snapshots it took; the periods it ended are current again. A history of an older
// schema (settled before it is brought up to date) keeps the credits and hours as rows.
void RemoveRun(dos::Database& database, int64_t run) {
  constexpr const char* kPacked[] = {
      "DELETE FROM area_run WHERE run = ?1",
      "DELETE FROM opening WHERE snapshot IN (SELECT id FROM snapshot WHERE run = ?1)",
  };
  constexpr const char* kBefore3[] = {
      "DELETE FROM credit WHERE run = ?1",
      "DELETE FROM hour_count WHERE run = ?1",
  };
  // Order matters: rows found through snapshot or period go before those rows do, and first_seen
  // is cleared while closed_by still names the run. An integer tally key divided by 1024 gives its
  // snapshot: keys 5120 to 6143 belong to snapshot 5.
  constexpr const char* kSteps[] = {
      "DELETE FROM period_figures WHERE run = ?1",
      "DELETE FROM tally WHERE key / 1024 IN (SELECT id FROM snapshot WHERE run = ?1)",
      "DELETE FROM first_seen WHERE period IN (SELECT id FROM period WHERE closed_by = ?1)",
      "DELETE FROM snapshot WHERE run = ?1",
      "UPDATE period SET end_day = NULL, closed_by = NULL WHERE closed_by = ?1",
      "DELETE FROM period WHERE opened_by = ?1",
      "DELETE FROM run WHERE id = ?1",
  };
  const bool packed = database.QueryInt("PRAGMA user_version") >= 3;
  for (const char* step :
       packed ? std::span<const char* const>(kPacked) : std::span<const char* const>(kBefore3))
    database.Prepare(step).Bind(1, run).Run();
  for (const char* step : kSteps) database.Prepare(step).Bind(1, run).Run();
}

}  // namespace

void JoinCommits(RunLog* log) {
  joinedLog = log;
  dos::SetCommitParticipant({LogBeforeRecord, LogAfterCommit, SettleUnprovenRuns});
}

void SettleUnprovenRuns() {
  if (!HistoryIsPresent()) return;
  dos::Database database = dos::Database::Open(kHistoryFileName, kHistoryFileName,
                                               dos::Database::Access::ReadWrite, false);
  UseDurableJournal(database);
  if (KindOf(database) != HistoryKind::Ours || database.QueryInt("PRAGMA user_version") < 1) return;
  struct Unproven {
    int64_t Run;
    std::vector<uint8_t> Proof;
  };
  // Gathered first, so the query is finished before the rows it walks are changed.
  std::vector<Unproven> unproven;
  {
    dos::Statement find = database.Prepare("SELECT id, proof FROM run WHERE proof IS NOT NULL");
    while (find.Step()) {
      const std::span<const uint8_t> proof = find.Blob(1);
      unproven.push_back({find.Int(0), std::vector<uint8_t>(proof.begin(), proof.end())});
    }
  }
  if (unproven.empty()) return;
  // One transaction for all runs: a stop midway leaves every proof in place for the next start to
  // settle again.
  dos::Transaction transaction(database);
  for (const Unproven& run : unproven) {
    if (ProvenInPlace(run.Proof)) {
      // Without its proof the run is not checked again; a later run that rewrites the same files
      // would otherwise make it look unproven.
      database.Prepare("UPDATE run SET proof = NULL WHERE id = ?1").Bind(1, run.Run).Run();
    } else {
      RemoveRun(database, run.Run);
    }
  }
  transaction.Commit();
}

}  // namespace history
