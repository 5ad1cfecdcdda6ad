#include "sqlite_record_lists.h"

#include <memory>
#include <stdexcept>

namespace tallyhall {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS tl_record_values(vid INTEGER PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tl_record_rows("
    "  list TEXT NOT NULL, id TEXT NOT NULL, pos INTEGER NOT NULL, vid INTEGER NOT NULL,"
    "  PRIMARY KEY(list, id)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS tl_record_rows_order ON tl_record_rows(list, pos);"
    "CREATE INDEX IF NOT EXISTS tl_record_rows_value ON tl_record_rows(vid);";

// A failed step: the SQLite result code that stopped it.
struct StepFailed {
  int code;
};

WriteStatus statusOf(int code) {
  return code == SQLITE_FULL ? WriteStatus::QuotaExceeded : WriteStatus::Failed;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (const int code = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); code != SQLITE_OK) {
      throw StepFailed{code};
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int at, std::string_view text) {
    check(sqlite3_bind_text(statement_, at, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bind(int at, sqlite3_int64 number) {
    check(sqlite3_bind_int64(statement_, at, number));
    return *this;
  }
  // True while a row is there to read.
  bool step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw StepFailed{code};
  }
  void run() {
    while (step()) {
    }
  }
  void reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  sqlite3_int64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? std::string(bytes,
                               static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
  }

 private:
  static void check(int code) {
    if (code != SQLITE_OK) throw StepFailed{code};
  }
  sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, const char* sql) {
  if (const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK) {
    throw StepFailed{code};
  }
}

sqlite3_int64 storeValue(sqlite3* db, std::string_view value) {
  Statement(db, "INSERT INTO tl_record_values(value) VALUES(?)").bind(1, value).run();
  return sqlite3_last_insert_rowid(db);
}

// Drops the value once no row refers to it any more (a snapshot's copy of a list shares
// the values of the list it was taken of).
void releaseValue(sqlite3* db, sqlite3_int64 vid) {
  Statement(db,
            "DELETE FROM tl_record_values WHERE vid = ?1 "
            "AND NOT EXISTS (SELECT 1 FROM tl_record_rows WHERE vid = ?1)")
      .bind(1, vid)
      .run();
}

// Empties the list, dropping the values no other list refers to. Only the list's own values
// are visited: a scan of every value would read the whole database.
void clear(sqlite3* db, std::string_view list) {
  Statement(db,
            "DELETE FROM tl_record_values WHERE vid IN (SELECT vid FROM tl_record_rows "
            "WHERE list = ?1) AND NOT EXISTS (SELECT 1 FROM tl_record_rows r "
            "WHERE r.vid = tl_record_values.vid AND r.list <> ?1)")
      .bind(1, list)
      .run();
  Statement(db, "DELETE FROM tl_record_rows WHERE list = ?").bind(1, list).run();
}

std::optional<sqlite3_int64> valueOfRow(sqlite3* db, std::string_view list, std::string_view id) {
  Statement find(db, "SELECT vid FROM tl_record_rows WHERE list = ? AND id = ?");
  find.bind(1, list).bind(2, id);
  if (!find.step()) return std::nullopt;
  return find.integer(0);
}

}  // namespace

SqliteRecordLists::SqliteRecordLists(sqlite3* database, SqliteWriteState* state)
    : db_(database), state_(state ? *state : ownState_) {
  try {
    execute(db_, kSchema);
  } catch (const StepFailed& failed) {
    problem_ = std::string("cannot prepare the record tables: ") + sqlite3_errstr(failed.code);
  }
}

template <typename Steps>
WriteStatus SqliteRecordLists::atomically(Steps steps) {
  if (state_.failedWrite) return *state_.failedWrite;
  const auto failure = [&](int code) {
    state_.lastError = sqlite3_errmsg(db_);
    const WriteStatus status = statusOf(code);
    if (state_.inTransaction) state_.failedWrite = status;
    return status;
  };
  try {
    execute(db_, "SAVEPOINT tl_record_lists");
  } catch (const StepFailed& failed) {
    return failure(failed.code);
  }
  try {
    steps();
    execute(db_, "RELEASE tl_record_lists");
    ++ownWrites_;
    return WriteStatus::Ok;
  } catch (const StepFailed& failed) {
    // Undo this call's steps only; an enclosing transaction stays open for its owner.
    const WriteStatus status = failure(failed.code);
    sqlite3_exec(db_, "ROLLBACK TO tl_record_lists; RELEASE tl_record_lists", nullptr, nullptr,
                 nullptr);
    return status;
  }
}

std::uint64_t SqliteRecordLists::version() {
  std::uint64_t dataVersion = 0;
  try {
    Statement pragma(db_, "PRAGMA data_version");
    if (pragma.step()) dataVersion = static_cast<std::uint64_t>(pragma.integer(0));
  } catch (const StepFailed&) {
    // An unreadable version must not pass for an unchanged one.
    return ~ownWrites_;
  }
  return (dataVersion << 40) ^ (state_.rollbacks << 32) ^ ownWrites_;
}

std::vector<std::string> SqliteRecordLists::lists() {
  std::vector<std::string> out;
  try {
    // One index seek per list: a plain DISTINCT would walk every row of every list.
    Statement all(db_,
                  "WITH RECURSIVE names(list) AS (SELECT min(list) FROM tl_record_rows "
                  "UNION ALL SELECT (SELECT min(list) FROM tl_record_rows r WHERE r.list > "
                  "names.list) FROM names WHERE names.list IS NOT NULL) "
                  "SELECT list FROM names WHERE list IS NOT NULL");
    while (all.step()) out.push_back(all.text(0));
  } catch (const StepFailed&) {
    out.clear();
  }
  return out;
}

std::vector<ListRow> SqliteRecordLists::rows(std::string_view list) {
  std::vector<ListRow> out;
  try {
    Statement all(db_,
                  "SELECT r.id, v.value FROM tl_record_rows r JOIN tl_record_values v "
                  "ON v.vid = r.vid WHERE r.list = ? ORDER BY r.pos");
    all.bind(1, list);
    while (all.step()) out.push_back({all.text(0), all.text(1)});
  } catch (const StepFailed& failed) {
    // A list that cannot be read must not pass for an empty one: the operation fails with
    // the reason, and its transaction writes nothing.
    throw std::runtime_error("the database could not read the list " + std::string(list) + " (" +
                             sqlite3_errstr(failed.code) + ")");
  }
  return out;
}

WriteStatus SqliteRecordLists::put(std::string_view list, const ListRow& row, bool first) {
  return atomically([&] {
    Statement end(db_,
                  first ? "SELECT coalesce(min(pos), 1) - 1 FROM tl_record_rows WHERE list = ?"
                        : "SELECT coalesce(max(pos), -1) + 1 FROM tl_record_rows WHERE list = ?");
    end.bind(1, list);
    end.step();
    const sqlite3_int64 pos = end.integer(0);
    const sqlite3_int64 vid = storeValue(db_, row.value);
    Statement(db_, "INSERT INTO tl_record_rows(list, id, pos, vid) VALUES(?, ?, ?, ?)")
        .bind(1, list)
        .bind(2, row.id)
        .bind(3, pos)
        .bind(4, vid)
        .run();
  });
}

WriteStatus SqliteRecordLists::putFirst(std::string_view list, const ListRow& row) {
  return put(list, row, true);
}

WriteStatus SqliteRecordLists::putLast(std::string_view list, const ListRow& row) {
  return put(list, row, false);
}

WriteStatus SqliteRecordLists::replace(std::string_view list, const ListRow& row) {
  return atomically([&] {
    const std::optional<sqlite3_int64> old = valueOfRow(db_, list, row.id);
    if (!old) throw StepFailed{SQLITE_NOTFOUND};
    const sqlite3_int64 vid = storeValue(db_, row.value);
    Statement(db_, "UPDATE tl_record_rows SET vid = ? WHERE list = ? AND id = ?")
        .bind(1, vid)
        .bind(2, list)
        .bind(3, row.id)
        .run();
    releaseValue(db_, *old);
  });
}

WriteStatus SqliteRecordLists::remove(std::string_view list, std::string_view id) {
  return atomically([&] {
    const std::optional<sqlite3_int64> old = valueOfRow(db_, list, id);
    if (!old) return;
    Statement(db_, "DELETE FROM tl_record_rows WHERE list = ? AND id = ?")
        .bind(1, list)
        .bind(2, id)
        .run();
    releaseValue(db_, *old);
  });
}

WriteStatus SqliteRecordLists::replaceAll(std::string_view list, const std::vector<ListRow>& rows) {
  return atomically([&] {
    clear(db_, list);
    Statement insert(db_, "INSERT INTO tl_record_rows(list, id, pos, vid) VALUES(?, ?, ?, ?)");
    sqlite3_int64 pos = 0;
    for (const ListRow& row : rows) {
      const sqlite3_int64 vid = storeValue(db_, row.value);
      insert.bind(1, list).bind(2, row.id).bind(3, pos++).bind(4, vid);
      insert.run();
      insert.reset();
    }
  });
}

WriteStatus SqliteRecordLists::copy(std::string_view from, std::string_view to) {
  return atomically([&] {
    clear(db_, to);
    Statement(db_,
              "INSERT INTO tl_record_rows(list, id, pos, vid) "
              "SELECT ?2, id, pos, vid FROM tl_record_rows WHERE list = ?1")
        .bind(1, from)
        .bind(2, to)
        .run();
  });
}

}  // namespace tallyhall
