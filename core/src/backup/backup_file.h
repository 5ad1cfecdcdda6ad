#pragma once

// The backup file: a readable, unencrypted JSON export of the shop's records and books,
// written into a folder the user chooses. Members in a fixed order, indented by two spaces.
// It never carries the administrator credentials, the invoice-number configuration, the
// numbering counters, the messaging settings or the in-store snapshots: a file left in a
// shared folder must not open the admin panel or reveal anything beyond the books.

#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::string_view kBackupFileSchema = "tallyhall-backup-v2";

// The file's record: timestamp, schema, then the records as the store reads them.
Json backupFileRecord(Ports& ports);

// The file's text.
std::string buildBackupFile(Ports& ports);

}  // namespace tallyhall
