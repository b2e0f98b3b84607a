// Rows put in through BatchInsert: every row once, in its order, its NULLs NULL, whether
// it went in with a full batch or with the rest at Flush, and the statement's tail
// applied to each row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/database/database.h"
#include "tests/support/scratch_folder.h"

namespace dos {
namespace {

std::vector<std::string> TableRows(Database& database) {
  Statement rows = database.Prepare("SELECT key, value, count FROM t ORDER BY key");
  std::vector<std::string> text;
  while (rows.Step()) {
    text.push_back(std::to_string(rows.Int(0)) + "|" +
                   (rows.IsNull(1) ? std::string("NULL") : std::to_string(rows.Int(1))) + "|" +
                   std::to_string(rows.Int(2)));
  }
  return text;
}

TEST(BatchInsertTest, EveryRowGoesInOnceWithItsNullsAndTheTailApplied) {
  const auto folder = suite_test::ScratchFolderForThisTest("batch-insert");
  constexpr int kBatch = BatchInsert::kRowsAtOnce;
  for (const int rows : {0, 1, kBatch - 1, kBatch, kBatch + 1, 2 * kBatch + 5}) {
    const std::string file = (folder / ("rows" + std::to_string(rows) + ".db")).string();
    Database database = Database::Open(file, "TEST.DB", Database::Access::ReadWrite, true);
    database.Execute("CREATE TABLE t (key INTEGER PRIMARY KEY, value INTEGER, count INTEGER)");
    BatchInsert insert(database, "INSERT INTO t (key, value, count)", 3,
                       "ON CONFLICT (key) DO UPDATE SET count = count + excluded.count");
    std::vector<std::string> expected;
    for (int k = 0; k < rows; ++k) {
      // Every third value NULL; key 0 comes again after the others and adds to its count.
      const BatchInsert::Value value = k % 3 == 1 ? std::nullopt : BatchInsert::Value(k * 10);
      insert.Add({k, value, 1});
      expected.push_back(std::to_string(k) + "|" + (value ? std::to_string(*value) : "NULL") + "|" +
                         (k == 0 && rows > 1 ? "2" : "1"));
    }
    if (rows > 1) insert.Add({0, 0, 1});
    insert.Flush();
    EXPECT_EQ(TableRows(database), expected) << rows << " rows";
    // A Flush with nothing left writes nothing more.
    insert.Flush();
    EXPECT_EQ(TableRows(database), expected) << rows << " rows, flushed again";
    // Rests of other sizes after it, each its own statement.
    for (const int rest : {3, 5, 3}) {
      for (int k = 0; k < rest; ++k) {
        const int key = 1000 + static_cast<int>(expected.size());
        insert.Add({key, key, 1});
        expected.push_back(std::to_string(key) + "|" + std::to_string(key) + "|1");
      }
      insert.Flush();
      EXPECT_EQ(TableRows(database), expected) << rows << " rows, then a rest of " << rest;
    }
  }
}

}  // namespace
}  // namespace dos
