#pragma once

// Everything the core needs from outside goes through these small interfaces, so the same
// rules run natively (OpenSSL, in-memory or file-backed storage) and in the web view
// (localStorage, Date, crypto.getRandomValues, @noble). None of them throws.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ports/typesetter.h"

namespace tallyhall {

using Bytes = std::vector<std::uint8_t>;

// Outcome of a storage write. A full storage is told apart from other failures because
// the user must be told the data was not saved and that space has to be freed.
enum class WriteStatus { Ok, QuotaExceeded, Failed };

// What a writing operation computed, and whether the write really reached the storage. A
// caller that gets a status other than Ok must not tell the user the data was saved.
template <typename T>
struct [[nodiscard]] Saved {
  T value;
  WriteStatus status = WriteStatus::Ok;

  bool stored() const { return status == WriteStatus::Ok; }
};

// The worse of two outcomes of one operation that writes twice.
inline WriteStatus worse(WriteStatus a, WriteStatus b) {
  if (a == WriteStatus::Failed || b == WriteStatus::Failed) return WriteStatus::Failed;
  if (a == WriteStatus::QuotaExceeded || b == WriteStatus::QuotaExceeded) {
    return WriteStatus::QuotaExceeded;
  }
  return WriteStatus::Ok;
}

// A string-to-string store with the browser's storage semantics: keys are kept in one
// order, a write replaces the whole value.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  virtual std::optional<std::string> get(std::string_view key) const = 0;
  virtual WriteStatus set(std::string_view key, std::string_view value) = 0;
  virtual void remove(std::string_view key) = 0;
  virtual std::vector<std::string> keys() const = 0;
  // Changes whenever any value may have changed, by this object or another writer; equal
  // non-zero numbers mean nothing changed in between. 0 where the storage cannot tell (the
  // web view's, which other tabs write): readers then compare what is stored.
  virtual std::uint64_t version() const { return 0; }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01T00:00:00Z.
  virtual double nowMs() const = 0;
  // Minutes to add to UTC to get the local time at the given moment (+330 in India).
  virtual int utcOffsetMinutes(double momentMs) const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  // Cryptographically strong random bytes.
  virtual void fill(std::span<std::uint8_t> out) = 0;
};

class Cipher {
 public:
  virtual ~Cipher() = default;
  // AES-256-CBC with PKCS#7 padding. Decryption gives nullopt for a wrong key or padding.
  virtual Bytes aes256CbcEncrypt(std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv,
                                 std::span<const std::uint8_t> plaintext) = 0;
  virtual std::optional<Bytes> aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                                std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> ciphertext) = 0;
  // AES-256-GCM with a 12-byte nonce: the ciphertext followed by the 16-byte tag. Decryption
  // gives nullopt when the tag does not match (another key, or any byte changed).
  virtual Bytes aes256GcmEncrypt(std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> nonce,
                                 std::span<const std::uint8_t> plaintext) = 0;
  virtual std::optional<Bytes> aes256GcmDecrypt(std::span<const std::uint8_t> key,
                                                std::span<const std::uint8_t> nonce,
                                                std::span<const std::uint8_t> sealed) = 0;
  virtual Bytes md5(std::span<const std::uint8_t> data) = 0;
  virtual Bytes sha256(std::span<const std::uint8_t> data) = 0;
  virtual Bytes pbkdf2HmacSha256(std::span<const std::uint8_t> password,
                                 std::span<const std::uint8_t> salt, std::uint32_t iterations,
                                 std::size_t length) = 0;
};

// Console-only logging; messages carry their own fixed prefixes ("[storage] ...").
class Log {
 public:
  virtual ~Log() = default;
  virtual void warn(std::string_view message) = 0;
  virtual void error(std::string_view message) = 0;
};

// One row of a record list: an identity unique within its list and the stored value.
struct ListRow {
  std::string id;
  std::string value;
};

// Lists of records stored one row per record, so that adding, changing or removing one
// record costs the same however long the list is. Optional: where the storage has no rows
// (the web view's storage, the plain in-memory storage) the Ports carry none and every list
// is one whole value in the key-value storage.
class RecordLists {
 public:
  virtual ~RecordLists() = default;
  // Changes whenever any writer (this object, another connection or process) changed any
  // list; equal numbers mean nothing changed in between.
  virtual std::uint64_t version() = 0;
  // The names of the lists holding at least one row, in no particular order.
  virtual std::vector<std::string> lists() = 0;
  // The list's rows, first to last; empty when it has none. Throws when the storage cannot
  // read them.
  virtual std::vector<ListRow> rows(std::string_view list) = 0;
  // How many rows the list has, without reading them. Throws as rows() does.
  virtual std::size_t count(std::string_view list) = 0;
  // At most `limit` of the list's rows from the `offset`-th on, in order, without reading
  // the others where the storage can. Throws as rows() does.
  virtual std::vector<ListRow> rowsFrom(std::string_view list, std::size_t offset,
                                        std::size_t limit) {
    std::vector<ListRow> all = rows(list);
    const std::size_t first = std::min(offset, all.size());
    const std::size_t last = first + std::min(limit, all.size() - first);
    return {std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(last))};
  }
  // A new row in front of or behind the others; its id must not be in the list yet.
  virtual WriteStatus putFirst(std::string_view list, const ListRow& row) = 0;
  virtual WriteStatus putLast(std::string_view list, const ListRow& row) = 0;
  // The value of the row with that id; Failed when there is none.
  virtual WriteStatus replace(std::string_view list, const ListRow& row) = 0;
  virtual WriteStatus remove(std::string_view list, std::string_view id) = 0;
  // The whole list at once, in this order (empty removes the list).
  virtual WriteStatus replaceAll(std::string_view list, const std::vector<ListRow>& rows) = 0;
  // The list `to` becomes a copy of `from`, sharing its stored values rather than storing
  // them again (an in-store snapshot of the books costs a small row per record).
  virtual WriteStatus copy(std::string_view from, std::string_view to) = 0;
  // Every stored value of every list, copies and kept history included, given to `rewrite`;
  // a value it answers replaces that one wherever it is used, nullopt keeps it. For changing
  // the format the records are stored in, without unsharing what copies share.
  virtual WriteStatus rewriteValues(
      const std::function<std::optional<std::string>(const std::string&)>& rewrite) = 0;
};

// Where the installation's data key is kept, away from the data it protects (the user's
// keyring, or a file in the user's configuration folder). Adapters remember nothing: the
// vault keeps the key it loaded.
class DataKeyStore {
 public:
  virtual ~DataKeyStore() = default;
  // The kept key, nullopt when none is kept yet, or why the place cannot be read.
  virtual std::variant<std::optional<Bytes>, std::string> load() = 0;
  // Keeps `key` in place of any kept before; nullopt, or why it could not be kept.
  virtual std::optional<std::string> save(std::span<const std::uint8_t> key) = 0;
};

// Asks the persistence mirror to copy the storage into the data file soon.
class PersistRequest {
 public:
  virtual ~PersistRequest() = default;
  virtual void schedulePersist() = 0;
};

// What the encrypted store remembers between calls (decrypted values, assembled lists, the
// books' typed copy). Defined in the vault; whoever builds the Ports owns one per storage
// and keeps it as long as that storage, so nothing of it lives in statics.
class VaultCache;

struct Ports {
  KeyValueStorage& storage;
  KeyValueStorage& session;
  Clock& clock;
  Random& random;
  Cipher& cipher;
  Log& log;
  PersistRequest& persist;
  VaultCache& vault;
  // Rows for the growing lists, where the storage has them (see RecordLists).
  RecordLists* lists = nullptr;
  // The data key's place. Where there is none (the browser, which has no place for a key
  // away from its storage) values are written in the passphrase format.
  DataKeyStore* keys = nullptr;
  // Real fonts for documents. Where there are none (the WebAssembly build) documents use
  // the standard PDF fonts and map what those cannot show.
  Typesetter* typesetter = nullptr;
};

}  // namespace tallyhall
