#pragma once

// The books on disk in the desktop window and for the command-line tool: one SQLite database
// holding the storage's keys and values as text rows, in the order the keys were first
// written (the order the web view's storage keeps), and beside them the growing lists one
// row per record (see sqlite_record_lists.h), on the same connection and so in the same
// transaction. Written through a WAL journal with full synchronisation, so a sale that was
// committed survives the process being killed.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ports/ports.h"
#include "sqlite_record_lists.h"
#include "sqlite_write_state.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tallyhall {

inline constexpr char kDatabaseFileName[] = "tallyhall.db";

// The layout this build reads and writes, kept in the database's `PRAGMA user_version`.
// 2 added the record lists, 3 their generations (copies that share rows). Older databases
// are taken up as they are: a format-1 database's lists move into rows as they are read, and
// the rows of format 2 become rows alive from the start.
inline constexpr int kDatabaseFormat = 3;

class SqliteStorage final : public KeyValueStorage {
 public:
  // Opens (creating when absent) the database at `path`, or an error text a shopkeeper can
  // act on: the file is damaged, comes from a newer version, or cannot be written.
  static std::variant<std::unique_ptr<SqliteStorage>, std::string> open(
      const std::filesystem::path& path);

  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  std::optional<std::string> get(std::string_view key) const override;
  WriteStatus set(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;
  std::vector<std::string> keys() const override;
  std::uint64_t version() const override;

  // The growing lists kept in rows of the same database.
  RecordLists& lists() { return *lists_; }

  // One transaction around a group of writes. `begin` waits (up to the busy timeout) for a
  // writer in another process to finish; nullopt, or the reason it could not start.
  std::optional<std::string> begin();
  // A transaction that only reads: one consistent view of the books for as long as it is
  // open, while other connections go on writing. Ended by `rollback`.
  std::optional<std::string> beginReading();
  // Commits, unless a write inside the transaction failed: then everything is rolled back
  // and the first failure is returned. A failed commit is rolled back too.
  WriteStatus commit();
  void rollback();
  // Rewrites the database file from what it holds now and empties the journal, so that what
  // was replaced (free pages, the journal's older pages) is in neither file. Outside a
  // transaction; it may take seconds on years of books.
  void rewriteFile();
  bool inTransaction() const { return state_.inTransaction; }
  // The first failure of a write since `begin`, if any.
  std::optional<WriteStatus> failedWrite() const { return state_.failedWrite; }
  // What the database said about the last failure, for the log.
  const std::string& lastError() const { return state_.lastError; }

 private:
  explicit SqliteStorage(sqlite3* db);
  std::optional<std::string> beginWith(const char* sql);
  sqlite3_stmt* statement(int which) const;
  WriteStatus noteFailure(int code) const;
  bool execute(const char* sql) const;

  sqlite3* db_;
  mutable std::unique_ptr<sqlite3_stmt*[]> statements_;
  mutable SqliteWriteState state_;
  std::uint64_t writes_ = 0;
  std::unique_ptr<SqliteRecordLists> lists_;
};

}  // namespace tallyhall
