#include "sqlite_storage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallyhall {
namespace {

// Long enough for the command-line tool (or a second window) to finish its transaction; short
// enough that a stuck writer is reported instead of freezing the counter.
constexpr int kBusyTimeoutMs = 5000;

enum Statement { Get, Put, Remove, Keys, DataVersion, StatementCount };

constexpr const char* kStatementTexts[StatementCount] = {
    "SELECT value FROM entries WHERE key = ?1",
    // An existing key keeps its place in the order; a new one goes last.
    "INSERT INTO entries (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
    "DELETE FROM entries WHERE key = ?1",
    "SELECT key FROM entries ORDER BY position",
    "PRAGMA data_version",
};

constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS entries ("
    "position INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, value TEXT NOT NULL)";

class StatementReset {
 public:
  explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementReset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

 private:
  sqlite3_stmt* statement_;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// The single integer a pragma answers, or the SQLite result code of its failure (negated).
std::variant<long long, int> pragmaNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(statement);
  std::variant<long long, int> out = code;
  if (code == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return out;
}

std::optional<std::string> pragmaText(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
  std::optional<std::string> out;
  if (sqlite3_step(statement) == SQLITE_ROW) out = columnText(statement, 0);
  sqlite3_finalize(statement);
  return out;
}

bool isDamage(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string damaged(const std::filesystem::path& path, const std::string& detail) {
  return "The database " + path.string() + " is damaged and cannot be read (" + detail +
         "). Nothing was changed in it; restore the books from a backup or the data file.";
}

std::string notWritable(const std::filesystem::path& path, const std::string& detail) {
  return "The database " + path.string() + " cannot be opened for writing (" + detail +
         "). Check that the data folder exists and may be written to.";
}

// Damage shows at whichever step of opening first reads the broken page, so each step's
// failure is told by what the database said, not by the step.
std::string refusedBy(sqlite3* db, const std::filesystem::path& path, const std::string& detail) {
  return isDamage(sqlite3_extended_errcode(db)) ? damaged(path, detail) : notWritable(path, detail);
}

}  // namespace

std::variant<std::unique_ptr<SqliteStorage>, std::string> SqliteStorage::open(
    const std::filesystem::path& path) {
  // The books are their owner's alone: a new database is made 0600, and its journal and
  // shared-memory files take its mode.
  if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
    ::close(fd);
  }
  sqlite3* db = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
    sqlite3_close(db);
    return notWritable(path, detail);
  }
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // The format is read before anything is set that writes to the file: a database from a
  // newer version is left exactly as it is.
  const auto format = pragmaNumber(db, "PRAGMA user_version");
  if (const int* code = std::get_if<int>(&format)) {
    if (isDamage(*code)) return damaged(path, sqlite3_errmsg(db));
    return notWritable(path, sqlite3_errmsg(db));
  }
  const long long version = std::get<long long>(format);
  if (version > kDatabaseFormat) {
    return "The database " + path.string() +
           " was written by a newer version of Tallyhall (format " + std::to_string(version) +
           "; this version reads format " + std::to_string(kDatabaseFormat) +
           " and older). Nothing was changed in it; open it " + "with the newer version.";
  }
  // No whole check here: it reads every page, seconds on years of books. A file cut short
  // (a failed copy, a full disk) or spoiled at its start fails one of the steps below, which
  // tell it as damage; damage deeper in is reported by the read that meets it.

  const std::optional<std::string> journal = pragmaText(db, "PRAGMA journal_mode = WAL");
  if (!journal || *journal != "wal") {
    return refusedBy(db, path,
                     journal ? "the journal cannot be kept beside it" : sqlite3_errmsg(db));
  }
  // Books written by earlier versions were readable by every user of the computer.
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((path.string() + suffix).c_str(), 0600);
  // Years of books are hundreds of megabytes; the default two-megabyte page cache would
  // read the lists' indexes from the file again at every sale.
  // A database of this format has its tables already, and making sure of them only reads: it
  // opens beside a window that holds the write lock (through a long export, say) without
  // waiting for it.
  const char* const setUp = version == kDatabaseFormat ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE";
  // A value written over is zeroed in its page (where that costs no extra writes), so the
  // file does not keep what the books no longer hold.
  if (!storage->execute("PRAGMA synchronous = FULL") ||
      !storage->execute("PRAGMA cache_size = -65536") ||
      !storage->execute("PRAGMA secure_delete = FAST") || !storage->execute(setUp)) {
    return refusedBy(db, path, storage->state_.lastError);
  }
  storage->lists_ = std::make_unique<SqliteRecordLists>(db, &storage->state_);
  const bool created =
      storage->execute(kCreateTables) && !storage->lists_->problem() &&
      (version == kDatabaseFormat ||
       storage->execute(("PRAGMA user_version = " + std::to_string(kDatabaseFormat)).c_str())) &&
      storage->execute("COMMIT");
  if (!created) {
    const std::string detail = storage->lists_->problem().value_or(storage->state_.lastError);
    std::string refusal = refusedBy(db, path, detail);
    storage->execute("ROLLBACK");
    return refusal;
  }
  for (int i = 0; i < StatementCount; ++i) {
    if (sqlite3_prepare_v3(db, kStatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT,
                           &storage->statements_[i], nullptr) != SQLITE_OK) {
      return damaged(path, sqlite3_errmsg(db));
    }
  }
  return storage;
}

SqliteStorage::SqliteStorage(sqlite3* db)
    : db_(db), statements_(new sqlite3_stmt*[StatementCount]()) {}

SqliteStorage::~SqliteStorage() {
  if (state_.inTransaction) rollback();
  lists_.reset();
  for (int i = 0; i < StatementCount; ++i) sqlite3_finalize(statements_[i]);
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteStorage::statement(int which) const {
  return statements_[which];
}

bool SqliteStorage::execute(const char* sql) const {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  state_.lastError = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

WriteStatus SqliteStorage::noteFailure(int code) const {
  state_.lastError = sqlite3_errmsg(db_);
  // A full disk is a full storage to the screens: the same refusal as the web view's quota.
  return (code & 0xFF) == SQLITE_FULL ? WriteStatus::QuotaExceeded : WriteStatus::Failed;
}

std::optional<std::string> SqliteStorage::get(std::string_view key) const {
  sqlite3_stmt* query = statement(Get);
  StatementReset reset(query);
  bindText(query, 1, key);
  const int code = sqlite3_step(query);
  if (code == SQLITE_ROW) return columnText(query, 0);
  if (code != SQLITE_DONE) noteFailure(code);
  return std::nullopt;
}

WriteStatus SqliteStorage::set(std::string_view key, std::string_view value) {
  // After a failure SQLite may already have rolled the transaction back; writing on would
  // store the rest of the operation on its own.
  if (state_.failedWrite) return *state_.failedWrite;
  state_.wrote = true;
  ++writes_;
  sqlite3_stmt* put = statement(Put);
  StatementReset reset(put);
  bindText(put, 1, key);
  bindText(put, 2, value);
  const int code = sqlite3_step(put);
  if (code == SQLITE_DONE) return WriteStatus::Ok;
  const WriteStatus status = noteFailure(code);
  if (state_.inTransaction) state_.failedWrite = status;
  return status;
}

void SqliteStorage::remove(std::string_view key) {
  if (state_.failedWrite) return;
  state_.wrote = true;
  ++writes_;
  sqlite3_stmt* erase = statement(Remove);
  StatementReset reset(erase);
  bindText(erase, 1, key);
  const int code = sqlite3_step(erase);
  if (code != SQLITE_DONE) {
    const WriteStatus status = noteFailure(code);
    if (state_.inTransaction) state_.failedWrite = status;
  }
}

std::vector<std::string> SqliteStorage::keys() const {
  sqlite3_stmt* query = statement(Keys);
  StatementReset reset(query);
  std::vector<std::string> out;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(query)) == SQLITE_ROW) out.push_back(columnText(query, 0));
  if (code != SQLITE_DONE) noteFailure(code);
  return out;
}

// Another connection's commit moves `data_version`; this connection's own writes and
// roll-backs are counted here, since they do not.
std::uint64_t SqliteStorage::version() const {
  sqlite3_stmt* query = statement(DataVersion);
  StatementReset reset(query);
  // An unreadable version must not pass for an unchanged one.
  if (sqlite3_step(query) != SQLITE_ROW) return 0;
  const auto dataVersion = static_cast<std::uint64_t>(sqlite3_column_int64(query, 0));
  return (1ULL << 63) | ((dataVersion << 40) ^ (state_.rollbacks << 32) ^ writes_);
}

std::optional<std::string> SqliteStorage::beginWith(const char* sql) {
  if (state_.inTransaction) return "a transaction is already open";
  if (!execute(sql)) {
    if ((sqlite3_extended_errcode(db_) & 0xFF) != SQLITE_BUSY) return state_.lastError;
    return "Nothing was changed: another Tallyhall window or the command-line tool is "
           "changing the books and did not finish within " +
           std::to_string(kBusyTimeoutMs / 1000) + " seconds. Try again once it has finished.";
  }
  state_.inTransaction = true;
  state_.wrote = false;
  state_.failedWrite.reset();
  return std::nullopt;
}

std::optional<std::string> SqliteStorage::begin() {
  return beginWith("BEGIN IMMEDIATE");
}

// Deferred: SQLite takes its view of the books at the first read and never asks for the
// write lock, so a writer in another process is not kept waiting however long the reading.
// Writes are refused on the connection until the transaction ends: a write would otherwise
// ask for the lock in the middle of the reading and wait for, or fail on, another writer.
std::optional<std::string> SqliteStorage::beginReading() {
  if (state_.inTransaction) return "a transaction is already open";
  if (!execute("PRAGMA query_only = ON")) return state_.lastError;
  std::optional<std::string> problem = beginWith("BEGIN DEFERRED");
  if (problem) execute("PRAGMA query_only = OFF");
  return problem;
}

WriteStatus SqliteStorage::commit() {
  if (!state_.inTransaction) return WriteStatus::Ok;
  if (state_.failedWrite) {
    const WriteStatus status = *state_.failedWrite;
    rollback();
    return status;
  }
  if (execute("COMMIT")) {
    state_.inTransaction = false;
    execute("PRAGMA query_only = OFF");
    return WriteStatus::Ok;
  }
  const WriteStatus status = noteFailure(sqlite3_extended_errcode(db_));
  const std::string detail = state_.lastError;
  rollback();
  state_.lastError = detail;
  return status;
}

void SqliteStorage::rewriteFile() {
  execute("VACUUM");
  execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

void SqliteStorage::rollback() {
  // SQLite may have ended the transaction itself after an I/O failure.
  if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
  execute("PRAGMA query_only = OFF");
  if (state_.wrote) ++state_.rollbacks;
  state_.inTransaction = false;
  state_.wrote = false;
  state_.failedWrite.reset();
}

}  // namespace tallyhall
