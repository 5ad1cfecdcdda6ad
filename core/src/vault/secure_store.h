#pragma once

// The encrypted key-value layer every record goes through. Three copies of the routines
// share the cipher, the "TL1:" marker and the passphrase rule but differ in how they read
// plain JSON and how they react to a full storage; StoreCopy picks one.
//
// Every read tells "absent" from "unreadable": a value that is stored but does not decrypt,
// or (for the record reads) does not parse, raises UnreadableValue (vault/unreadable_value.h)
// and is left as it is. Only an absent value gives the caller's default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"
#include "vault/known_values.h"

namespace tallyhall {

enum class StoreCopy {
  Main,        // records of the shop: recovers a full storage by evicting in-store backups
  Accounting,  // the books: never evicts; a write that does not fit is dropped and logged
  Messaging,   // messaging channel settings: decrypt-only reads, plain writes
};

// The plaintext stored under `key`, or nullopt when absent or empty.
std::optional<std::string> secureGet(Ports& ports, StoreCopy copy, std::string_view key);

// Encrypts and writes `plaintext`; on success asks the mirror to persist. The status tells
// the caller whether the value really reached the storage.
[[nodiscard]] WriteStatus secureSet(Ports& ports, StoreCopy copy, std::string_view key,
                                    std::string_view plaintext);

// A JSON record under `key`: the stored value, or `fallback` when it is absent.
Json readRecord(Ports& ports, StoreCopy copy, std::string_view key, const Json& fallback);

// The same record shared read-only, or nullptr when it is absent. While
// the storage holds the very text the store last read or wrote under `key` (and the
// passphrase is unchanged) this is the value parsed then: no decryption, no parsing.
SharedJson readSharedRecord(Ports& ports, StoreCopy copy, std::string_view key);

// The plaintext under `key` shared read-only, or nullptr when absent; as cheap
// as readSharedRecord while the stored text is unchanged.
SharedText readSharedPlain(Ports& ports, StoreCopy copy, std::string_view key);

// A number that changes whenever the value under `key` may have changed (0 when absent or
// not remembered): equal non-zero stamps mean the very same stored text.
std::uint64_t storedValueStamp(Ports& ports, StoreCopy copy, std::string_view key);

// The record as toJsonText writes it, shared read-only, or nullptr when it is absent; as
// cheap as readSharedRecord while the stored text is unchanged.
SharedText readRecordText(Ports& ports, StoreCopy copy, std::string_view key);

// The record to change and write back with writeRecord: like readRecord, but the store's
// own parsed value is handed over rather than copied when nothing else shares it.
Json readRecordForUpdate(Ports& ports, StoreCopy copy, std::string_view key, const Json& fallback);

// Writes a JSON record (compact, browser number form) with secureSet.
[[nodiscard]] WriteStatus writeRecord(Ports& ports, StoreCopy copy, std::string_view key,
                                      const Json& record);
// The same for a record the caller gives up: once written it is kept as the parsed value, so
// the next read neither decrypts nor parses.
[[nodiscard]] WriteStatus writeRecord(Ports& ports, StoreCopy copy, std::string_view key,
                                      Json&& record);

// Writes `jsonText`, which must be exactly what toJsonText writes for some value (say, such
// texts spliced together), so that readRecordText can hand it out as it is.
[[nodiscard]] WriteStatus writeRecordText(Ports& ports, StoreCopy copy, std::string_view key,
                                          std::string jsonText);

inline constexpr std::string_view kBackupKeyPrefix = "tl_backup_";

// `plaintext` encrypted under the key in force (vault/sealed_books.h): sealed under the data
// key where the installation has one, else under the passphrase in force.
std::string encryptValue(Ports& ports, std::string_view plaintext);
// The same under a key name the caller already looked up with keyInForce.
std::string encryptValueUnder(Ports& ports, const std::string& keyName, std::string_view plaintext);

// The plaintext of a stored text under the key in force. Under the data key only a sealed
// value that opens is read; under a passphrase it is tried with the device passphrase, then
// the fallback (only the fallback when no device key is set), so values written before the
// device key existed stay readable.
std::optional<std::string> decryptValue(Ports& ports, std::string_view stored);

// The same under a key name the caller already looked up (keyInForce, or a passphrase).
std::optional<std::string> decryptValueUnder(Ports& ports, const std::string& passphrase,
                                             std::string_view stored);

// The main store's raw write: on a full storage it removes in-store backups, oldest first,
// until the value fits. Does not ask the mirror to persist.
[[nodiscard]] WriteStatus safeSetItem(Ports& ports, std::string_view key, std::string_view stored);

// Every "tl_backup_" key, sorted ascending as text: oldest first for 13-digit times.
std::vector<std::string> listBackupKeys(const KeyValueStorage& storage);

}  // namespace tallyhall
