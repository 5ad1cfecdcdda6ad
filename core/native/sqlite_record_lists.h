#pragma once

// Record lists in an SQLite database, over a connection the caller opened and keeps open
// (the same one as the key-value storage, so that an operation's transaction covers both).
// Two tables, created when missing: the rows (list, id, position, value reference) and the
// values. A list copied under another name (an in-store snapshot) refers to the same values,
// so it costs one small row per record, not the records again; a value goes when the last
// row referring to it does. Each call is
// atomic on its own (a savepoint); inside the caller's transaction it commits with it.
// The version combines the connection's PRAGMA data_version (other connections' commits)
// with a count of this connection's own writes and roll-backs.

#include <sqlite3.h>

#include <optional>
#include <string>

#include "ports/ports.h"
#include "sqlite_write_state.h"

namespace tallyhall {

class SqliteRecordLists final : public RecordLists {
 public:
  // Creates the tables when missing; `problem()` tells when that failed. `state` is shared
  // with the key-value storage on the same connection; without it the lists keep their own.
  explicit SqliteRecordLists(sqlite3* database, SqliteWriteState* state = nullptr);
  SqliteRecordLists(const SqliteRecordLists&) = delete;
  SqliteRecordLists& operator=(const SqliteRecordLists&) = delete;

  const std::optional<std::string>& problem() const { return problem_; }

  std::uint64_t version() override;
  std::vector<std::string> lists() override;
  std::vector<ListRow> rows(std::string_view list) override;
  std::size_t count(std::string_view list) override;
  std::vector<ListRow> rowsFrom(std::string_view list, std::size_t offset,
                                std::size_t limit) override;
  WriteStatus putFirst(std::string_view list, const ListRow& row) override;
  WriteStatus putLast(std::string_view list, const ListRow& row) override;
  WriteStatus replace(std::string_view list, const ListRow& row) override;
  WriteStatus remove(std::string_view list, std::string_view id) override;
  WriteStatus replaceAll(std::string_view list, const std::vector<ListRow>& rows) override;
  WriteStatus copy(std::string_view from, std::string_view to) override;
  WriteStatus rewriteValues(
      const std::function<std::optional<std::string>(const std::string&)>& rewrite) override;

 private:
  WriteStatus put(std::string_view list, const ListRow& row, bool first);
  template <typename Steps>
  WriteStatus atomically(Steps steps);

  sqlite3* db_;
  SqliteWriteState ownState_;
  SqliteWriteState& state_;
  std::uint64_t ownWrites_ = 0;
  std::optional<std::string> problem_;
};

}  // namespace tallyhall
