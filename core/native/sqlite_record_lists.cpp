#include "sqlite_record_lists.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace tallyhall {
namespace {

// Rows are versioned so that a copy of a list costs one row, however long the list: a row
// lives from the generation it was born in until the one it died in (NULL while alive), and
// a copy taken at generation g is a view of its list's rows alive at g. Taking a copy moves
// the generation on, so later writes never touch what a view sees. A row no view can see is
// changed or removed in place; one a view sees is marked dead instead, and goes when the last
// such view does. A value goes with the last row referring to it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS tl_record_values(vid INTEGER PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tl_list_rows("
    "  list TEXT NOT NULL, id TEXT NOT NULL, born INTEGER NOT NULL, died INTEGER,"
    "  pos INTEGER NOT NULL, vid INTEGER NOT NULL,"
    "  PRIMARY KEY(list, id, born)) WITHOUT ROWID;"
    "CREATE UNIQUE INDEX IF NOT EXISTS tl_list_rows_alive ON tl_list_rows(list, id) "
    "  WHERE died IS NULL;"
    "CREATE INDEX IF NOT EXISTS tl_list_rows_order ON tl_list_rows(list, pos);"
    "CREATE INDEX IF NOT EXISTS tl_list_rows_dead ON tl_list_rows(list, died) "
    "  WHERE died IS NOT NULL;"
    "CREATE INDEX IF NOT EXISTS tl_list_rows_value ON tl_list_rows(vid);"
    "CREATE TABLE IF NOT EXISTS tl_list_views("
    "  name TEXT PRIMARY KEY, list TEXT NOT NULL, generation INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS tl_list_views_list ON tl_list_views(list, generation);"
    "CREATE TABLE IF NOT EXISTS tl_list_generation("
    "  one INTEGER PRIMARY KEY CHECK (one = 1), generation INTEGER NOT NULL);";

// The rows of the second format, without generations: each becomes a row alive from the
// start. Copies taken then stay lists of their own.
constexpr const char* kTakeUpUnversionedRows =
    "SAVEPOINT tl_take_up;"
    "INSERT INTO tl_list_rows(list, id, born, died, pos, vid) "
    "  SELECT list, id, 0, NULL, pos, vid FROM tl_record_rows;"
    "DROP TABLE tl_record_rows;"
    "RELEASE tl_take_up;";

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
  // The first column of every row.
  std::vector<sqlite3_int64> integers() {
    std::vector<sqlite3_int64> out;
    while (step()) out.push_back(integer(0));
    return out;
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

bool tableExists(sqlite3* db, const char* name) {
  Statement find(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  return find.bind(1, name).step();
}

sqlite3_int64 storeValue(sqlite3* db, std::string_view value) {
  Statement(db, "INSERT INTO tl_record_values(value) VALUES(?)").bind(1, value).run();
  return sqlite3_last_insert_rowid(db);
}

// Drops each value no row refers to any more.
void releaseValues(sqlite3* db, const std::vector<sqlite3_int64>& vids) {
  Statement release(db,
                    "DELETE FROM tl_record_values WHERE vid = ?1 "
                    "AND NOT EXISTS (SELECT 1 FROM tl_list_rows WHERE vid = ?1)");
  for (const sqlite3_int64 vid : vids) {
    release.bind(1, vid).run();
    release.reset();
  }
}

// The generation writes are made in now; every view was taken in an earlier one.
sqlite3_int64 generation(sqlite3* db) {
  Statement now(db, "SELECT generation FROM tl_list_generation");
  return now.step() ? now.integer(0) : throw StepFailed{SQLITE_CORRUPT};
}

struct View {
  std::string list;
  sqlite3_int64 generation;
};

std::optional<View> viewNamed(sqlite3* db, std::string_view name) {
  Statement find(db, "SELECT list, generation FROM tl_list_views WHERE name = ?");
  if (!find.bind(1, name).step()) return std::nullopt;
  return View{find.text(0), find.integer(1)};
}

// The generation of the newest view of the list; rows born after it are seen by none.
sqlite3_int64 newestView(sqlite3* db, std::string_view list) {
  Statement newest(db, "SELECT coalesce(max(generation), -1) FROM tl_list_views WHERE list = ?");
  newest.bind(1, list).step();
  return newest.integer(0);
}

// Removes the dead rows of the list that no view sees any more, with their values.
void collect(sqlite3* db, std::string_view list) {
  Statement dead(db,
                 "DELETE FROM tl_list_rows WHERE list = ?1 AND died IS NOT NULL "
                 "AND NOT EXISTS (SELECT 1 FROM tl_list_views v WHERE v.list = ?1 "
                 "AND v.generation >= tl_list_rows.born AND v.generation < tl_list_rows.died) "
                 "RETURNING vid");
  releaseValues(db, dead.bind(1, list).integers());
}

void dropView(sqlite3* db, std::string_view name, const View& view) {
  Statement(db, "DELETE FROM tl_list_views WHERE name = ?").bind(1, name).run();
  collect(db, view.list);
}

// The rows of the list alive now end in this generation: marked dead where a view sees them,
// removed otherwise.
void retireAll(sqlite3* db, std::string_view list, sqlite3_int64 now) {
  Statement(db, "UPDATE tl_list_rows SET died = ?3 WHERE list = ?1 AND died IS NULL AND born <= ?2")
      .bind(1, list)
      .bind(2, newestView(db, list))
      .bind(3, now)
      .run();
  Statement unseen(db, "DELETE FROM tl_list_rows WHERE list = ? AND died IS NULL RETURNING vid");
  releaseValues(db, unseen.bind(1, list).integers());
}

// Puts in `to` (which has no live rows) the rows the view sees, sharing their values.
void materialise(sqlite3* db, const View& view, std::string_view to, sqlite3_int64 now) {
  Statement(db,
            "INSERT INTO tl_list_rows(list, id, born, died, pos, vid) "
            "SELECT ?1, id, ?2, NULL, pos, vid FROM tl_list_rows "
            "WHERE list = ?3 AND born <= ?4 AND (died IS NULL OR died > ?4)")
      .bind(1, to)
      .bind(2, now)
      .bind(3, view.list)
      .bind(4, view.generation)
      .run();
}

// Empties the list, whether it has rows of its own or is a view.
void clear(sqlite3* db, std::string_view list, sqlite3_int64 now) {
  if (const std::optional<View> view = viewNamed(db, list)) {
    dropView(db, list, *view);
  } else {
    retireAll(db, list, now);
  }
}

// A list about to be changed row by row gets rows of its own when it is a view.
void ownRows(sqlite3* db, std::string_view list, sqlite3_int64 now) {
  const std::optional<View> view = viewNamed(db, list);
  if (!view) return;
  materialise(db, *view, list, now);
  dropView(db, list, *view);
}

struct AliveRow {
  sqlite3_int64 born;
  sqlite3_int64 pos;
  sqlite3_int64 vid;
};

std::optional<AliveRow> aliveRow(sqlite3* db, std::string_view list, std::string_view id) {
  Statement find(db,
                 "SELECT born, pos, vid FROM tl_list_rows "
                 "WHERE list = ? AND id = ? AND died IS NULL");
  if (!find.bind(1, list).bind(2, id).step()) return std::nullopt;
  return AliveRow{find.integer(0), find.integer(1), find.integer(2)};
}

// The row ends in this generation, as retireAll does for a whole list.
void retire(sqlite3* db, std::string_view list, std::string_view id, const AliveRow& row,
            sqlite3_int64 now) {
  if (row.born <= newestView(db, list)) {
    Statement(db, "UPDATE tl_list_rows SET died = ? WHERE list = ? AND id = ? AND born = ?")
        .bind(1, now)
        .bind(2, list)
        .bind(3, id)
        .bind(4, row.born)
        .run();
    return;
  }
  Statement(db, "DELETE FROM tl_list_rows WHERE list = ? AND id = ? AND born = ?")
      .bind(1, list)
      .bind(2, id)
      .bind(3, row.born)
      .run();
  releaseValues(db, {row.vid});
}

constexpr const char* kInsertRow =
    "INSERT INTO tl_list_rows(list, id, born, died, pos, vid) VALUES(?, ?, ?, NULL, ?, ?)";

void insertRow(Statement& insert, std::string_view list, std::string_view id, sqlite3_int64 now,
               sqlite3_int64 pos, sqlite3_int64 vid) {
  insert.bind(1, list).bind(2, id).bind(3, now).bind(4, pos).bind(5, vid).run();
  insert.reset();
}

}  // namespace

SqliteRecordLists::SqliteRecordLists(sqlite3* database, SqliteWriteState* state)
    : db_(database), state_(state ? *state : ownState_) {
  try {
    execute(db_, kSchema);
    // Written only when missing: an insert asks for the write lock even when it inserts
    // nothing, and the database opens beside a writer.
    if (!Statement(db_, "SELECT 1 FROM tl_list_generation").step()) {
      execute(db_, "INSERT INTO tl_list_generation VALUES(1, 1)");
    }
    if (tableExists(db_, "tl_record_rows")) execute(db_, kTakeUpUnversionedRows);
  } catch (const StepFailed& failed) {
    problem_ = std::string("cannot prepare the record tables: ") + sqlite3_errstr(failed.code);
  }
}

template <typename Steps>
WriteStatus SqliteRecordLists::atomically(Steps steps) {
  if (state_.failedWrite) return *state_.failedWrite;
  state_.wrote = true;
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
    steps(generation(db_));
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
                  "WITH RECURSIVE names(list) AS (SELECT min(list) FROM tl_list_rows "
                  "UNION ALL SELECT (SELECT min(list) FROM tl_list_rows r WHERE r.list > "
                  "names.list) FROM names WHERE names.list IS NOT NULL) "
                  "SELECT list FROM names WHERE list IS NOT NULL AND EXISTS (SELECT 1 FROM "
                  "tl_list_rows r WHERE r.list = names.list AND r.died IS NULL) "
                  "UNION SELECT name FROM tl_list_views");
    while (all.step()) out.push_back(all.text(0));
  } catch (const StepFailed&) {
    out.clear();
  }
  return out;
}

std::vector<ListRow> SqliteRecordLists::rows(std::string_view list) {
  return rowsFrom(list, 0, std::numeric_limits<std::size_t>::max());
}

std::vector<ListRow> SqliteRecordLists::rowsFrom(std::string_view list, std::size_t offset,
                                                 std::size_t limit) {
  std::vector<ListRow> out;
  try {
    const std::optional<View> view = viewNamed(db_, list);
    Statement all(db_, view
                           ? "SELECT r.id, v.value FROM tl_list_rows r JOIN tl_record_values v "
                             "ON v.vid = r.vid WHERE r.list = ?1 AND r.born <= ?2 "
                             "AND (r.died IS NULL OR r.died > ?2) ORDER BY r.pos LIMIT ?3 OFFSET ?4"
                           : "SELECT r.id, v.value FROM tl_list_rows r JOIN tl_record_values v "
                             "ON v.vid = r.vid WHERE r.list = ?1 AND r.died IS NULL ORDER BY r.pos "
                             "LIMIT ?3 OFFSET ?4");
    if (view) {
      all.bind(1, view->list).bind(2, view->generation);
    } else {
      all.bind(1, list);
    }
    const auto bounded = [](std::size_t n) {
      constexpr auto most = static_cast<std::size_t>(std::numeric_limits<sqlite3_int64>::max());
      return static_cast<sqlite3_int64>(std::min(n, most));
    };
    all.bind(3, bounded(limit)).bind(4, bounded(offset));
    while (all.step()) out.push_back({all.text(0), all.text(1)});
  } catch (const StepFailed& failed) {
    // A list that cannot be read must not pass for an empty one: the operation fails with
    // the reason, and its transaction writes nothing.
    throw std::runtime_error("the database could not read the list " + std::string(list) + " (" +
                             sqlite3_errstr(failed.code) + ")");
  }
  return out;
}

std::size_t SqliteRecordLists::count(std::string_view list) {
  try {
    const std::optional<View> view = viewNamed(db_, list);
    Statement rows(db_, view
                            ? "SELECT count(*) FROM tl_list_rows WHERE list = ?1 AND born <= ?2 "
                              "AND (died IS NULL OR died > ?2)"
                            : "SELECT count(*) FROM tl_list_rows WHERE list = ?1 AND died IS NULL");
    if (view) {
      rows.bind(1, view->list).bind(2, view->generation);
    } else {
      rows.bind(1, list);
    }
    rows.step();
    return static_cast<std::size_t>(rows.integer(0));
  } catch (const StepFailed& failed) {
    throw std::runtime_error("the database could not count the list " + std::string(list) + " (" +
                             sqlite3_errstr(failed.code) + ")");
  }
}

WriteStatus SqliteRecordLists::put(std::string_view list, const ListRow& row, bool first) {
  return atomically([&](sqlite3_int64 now) {
    ownRows(db_, list, now);
    // Over dead rows too, so that no two rows a view may see share a place.
    Statement end(db_, first
                           ? "SELECT coalesce(min(pos), 1) - 1 FROM tl_list_rows WHERE list = ?"
                           : "SELECT coalesce(max(pos), -1) + 1 FROM tl_list_rows WHERE list = ?");
    end.bind(1, list).step();
    const sqlite3_int64 pos = end.integer(0);
    Statement insert(db_, kInsertRow);
    insertRow(insert, list, row.id, now, pos, storeValue(db_, row.value));
  });
}

WriteStatus SqliteRecordLists::putFirst(std::string_view list, const ListRow& row) {
  return put(list, row, true);
}

WriteStatus SqliteRecordLists::putLast(std::string_view list, const ListRow& row) {
  return put(list, row, false);
}

WriteStatus SqliteRecordLists::replace(std::string_view list, const ListRow& row) {
  return atomically([&](sqlite3_int64 now) {
    ownRows(db_, list, now);
    const std::optional<AliveRow> old = aliveRow(db_, list, row.id);
    if (!old) throw StepFailed{SQLITE_NOTFOUND};
    const sqlite3_int64 vid = storeValue(db_, row.value);
    retire(db_, list, row.id, *old, now);
    Statement insert(db_, kInsertRow);
    insertRow(insert, list, row.id, now, old->pos, vid);
  });
}

WriteStatus SqliteRecordLists::remove(std::string_view list, std::string_view id) {
  return atomically([&](sqlite3_int64 now) {
    ownRows(db_, list, now);
    if (const std::optional<AliveRow> old = aliveRow(db_, list, id))
      retire(db_, list, id, *old, now);
  });
}

WriteStatus SqliteRecordLists::replaceAll(std::string_view list, const std::vector<ListRow>& rows) {
  return atomically([&](sqlite3_int64 now) {
    clear(db_, list, now);
    Statement insert(db_, kInsertRow);
    sqlite3_int64 pos = 0;
    for (const ListRow& row : rows) {
      insertRow(insert, list, row.id, now, pos++, storeValue(db_, row.value));
    }
  });
}

WriteStatus SqliteRecordLists::copy(std::string_view from, std::string_view to) {
  return atomically([&](sqlite3_int64 now) {
    if (from == to) return;
    const std::optional<View> source = viewNamed(db_, from);
    clear(db_, to, now);
    if (source) {
      // A copy of a view (a snapshot restored) is rows of its own: the view may go first.
      materialise(db_, *source, to, now);
      return;
    }
    Statement(db_, "INSERT INTO tl_list_views(name, list, generation) VALUES(?, ?, ?)")
        .bind(1, to)
        .bind(2, from)
        .bind(3, now)
        .run();
    Statement(db_, "UPDATE tl_list_generation SET generation = generation + 1").run();
  });
}

WriteStatus SqliteRecordLists::rewriteValues(
    const std::function<std::optional<std::string>(const std::string&)>& rewrite) {
  return atomically([&](sqlite3_int64) {
    // Rewritten in place, by value: copies and history refer to values, so they follow. The
    // values are read one at a time, never while a scan of their table is open.
    const std::vector<sqlite3_int64> vids =
        Statement(db_, "SELECT vid FROM tl_record_values ORDER BY vid").integers();
    Statement read(db_, "SELECT value FROM tl_record_values WHERE vid = ?");
    Statement update(db_, "UPDATE tl_record_values SET value = ? WHERE vid = ?");
    for (const sqlite3_int64 vid : vids) {
      if (!read.bind(1, vid).step()) throw StepFailed{SQLITE_CORRUPT};
      const std::optional<std::string> value = rewrite(read.text(0));
      read.reset();
      if (!value) continue;
      update.bind(1, *value).bind(2, vid).run();
      update.reset();
    }
  });
}

}  // namespace tallyhall
