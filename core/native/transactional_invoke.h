#pragma once

// One core operation as one transaction of the database: everything it writes (a sale, its
// stock, its number, its customer and its vouchers) is stored together or not at all. The
// desktop window and the command-line tool both call the core through this.

#include <string>
#include <string_view>

#include "ports/ports.h"
#include "sqlite_storage.h"

namespace tallyhall {

// The operation's result when everything it wrote was committed. An operation declared as
// only reading runs in a transaction that only reads and never waits for the write lock.
// When the operation answers an error or a refusal (`ok: false`), nothing of it is kept. When
// a write failed or the commit did, nothing is kept either, and the result says so: a
// `storeFailure` is passed on; an `ok: true` becomes the refusal of a full or failed storage
// (`ok: false`, `reason`, `refusal: "storage"`), and any other result `{"error": ...}` with
// the reason. When another program holds the write lock past the busy timeout, a writing
// operation answers `{"error": ...}` saying so, without having run.
std::string invokeInTransaction(SqliteStorage& storage, Ports& ports, std::string_view operation,
                                std::string_view argumentsJson);

}  // namespace tallyhall
