#pragma once

// What the key-value storage and the record lists on one SQLite connection share about the
// transaction an operation runs in. After a write fails inside it, SQLite may already have
// rolled the transaction back, so every later write of the same operation is refused with the
// first failure's status instead of being stored on its own.

#include <cstdint>
#include <optional>
#include <string>

#include "ports/ports.h"

namespace tallyhall {

struct SqliteWriteState {
  bool inTransaction = false;
  // Whether anything was written (or a write tried) since the transaction began: one that
  // wrote nothing ends without the caches having to read the books again.
  bool wrote = false;
  std::optional<WriteStatus> failedWrite;
  // What the database said about the last failure, for the log.
  std::string lastError;
  // Counts the transactions rolled back: rows this connection wrote in one may be gone, so
  // what was cached of them must be read again.
  std::uint64_t rollbacks = 0;
};

}  // namespace tallyhall
