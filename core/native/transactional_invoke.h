#pragma once

// One core operation as one transaction of the database: everything it writes (a sale, its
// stock, its number, its customer and its vouchers) is stored together or not at all. The
// desktop window and the command-line tool both call the core through this.

#include <string>
#include <string_view>

#include "ports/ports.h"
#include "sqlite_storage.h"

namespace tallyhall {

// The operation's result when everything it wrote was committed. When a write failed or
// the commit did, nothing of the operation is kept, and the result says so: a refusal the
// operation gave itself (`ok: false`, `storeFailure`) is passed on; an `ok: true` becomes the
// refusal of a full or failed storage (`ok: false`, `reason`, `refusal: "storage"`), and any
// other result `{"error": ...}` with the reason.
std::string invokeInTransaction(SqliteStorage& storage, Ports& ports, std::string_view operation,
                                std::string_view argumentsJson);

}  // namespace tallyhall
