#pragma once

// The mirror's copy of the storage: one JSON object whose members are the mirrored keys
// (names beginning with "tl", non-empty values) with their values exactly as stored, in the
// storage's order. It carries nothing else: no version, no timestamp.

#include <optional>
#include <string>
#include <string_view>

#include "ports/ports.h"

namespace tallyhall {

bool isMirroredEntry(std::string_view key, std::string_view value);

std::string buildPersistSnapshot(const KeyValueStorage& storage);
// The same with the record lists the Ports carry, each as the one stored value its key held
// before lists had rows, after the storage's own keys. Where the Ports carry lists the
// in-store snapshots are left out: they share the books' rows in the database and stay there.
std::string buildPersistSnapshot(Ports& ports);

// True while the storage holds no mirrored entry, the only case in which it is refilled
// from the mirror: otherwise the storage is the truth.
bool needsRestoreFromPersisted(const KeyValueStorage& storage);

// Why a snapshot text cannot be taken up (not JSON, not an object, a member that is not
// text: a damaged or foreign file), or nullopt when it can; an empty text is no snapshot at
// all and can be.
std::optional<std::string> snapshotTextProblem(std::string_view snapshotText);

// Refills an empty storage from a snapshot text; true when anything was written. Nothing
// happens when the storage already holds a mirrored entry, or the text is empty, not JSON,
// not an object or an object without members. Every member is written under its own name
// as read (no decryption, no prefix filter); members whose values are not strings are not
// storage values and are skipped.
bool restoreFromPersistSnapshot(KeyValueStorage& storage, std::string_view snapshotText);

}  // namespace tallyhall
