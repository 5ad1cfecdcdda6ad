#include "vault/secure_store.h"

#include <algorithm>

#include "installation/installation_settings.h"
#include "vault/device_key.h"
#include "vault/known_values.h"
#include "vault/parsed_form.h"
#include "vault/sealed_books.h"
#include "vault/stored_value.h"
#include "vault/unreadable_value.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

std::string describe(WriteStatus status) {
  return status == WriteStatus::QuotaExceeded ? "QuotaExceededError: the storage is full"
                                              : "Error: the storage refused the write";
}

// The accounting copy's plain write: no eviction; failures are logged with its own prefix.
WriteStatus accountingWrite(Ports& ports, std::string_view key, std::string_view stored) {
  const WriteStatus status = ports.storage.set(key, stored);
  if (status == WriteStatus::QuotaExceeded) {
    ports.log.error("[accounting-storage] Quota exceeded, value not stored for key: " +
                    std::string(key));
  } else if (status == WriteStatus::Failed) {
    ports.log.error("[accounting-storage] setItem failed: " + describe(status));
  }
  return status;
}

std::optional<std::string> decryptUnder(Ports& ports, const std::string& inForce,
                                        std::string_view stored) {
  if (inForce == kDataKeyName) return openSealed(ports.cipher, dataKey(ports), stored);
  if (auto plain = decryptWithPassphrase(ports.cipher, inForce, stored)) return plain;
  if (inForce == installation::kFallbackPassphrase) return std::nullopt;
  return decryptWithPassphrase(ports.cipher, installation::kFallbackPassphrase, stored);
}

WriteStatus writeStored(Ports& ports, StoreCopy copy, std::string_view key,
                        std::string_view stored) {
  switch (copy) {
    case StoreCopy::Main:
      return safeSetItem(ports, key, stored);
    case StoreCopy::Accounting:
      return accountingWrite(ports, key, stored);
    case StoreCopy::Messaging:
      // A failed write is the caller's to report; it sees the status.
      return ports.storage.set(key, stored);
  }
  return WriteStatus::Failed;
}

// What `key` holds now, decrypted only when the store does not already know this very
// stored text under the passphrase in force; nullptr when absent or unreadable.
std::shared_ptr<KnownValue> currentValue(Ports& ports, StoreCopy copy, std::string_view key) {
  KnownValues& knownValues = ports.vault.known();
  // First: old books are converted by it, and the value is read as it is stored after that.
  std::string passphrase = keyInForce(ports);
  const std::uint64_t version = ports.storage.version();
  if (auto unchanged = knownValues.unchangedSince(key, version)) return unchanged;
  std::optional<std::string> raw = ports.storage.get(key);
  if (!raw || raw->empty()) {
    knownValues.forget(key);
    return nullptr;
  }
  if (auto known = knownValues.find(key, passphrase, *raw, version)) return known;
  if (std::optional<std::string> plain = decryptUnder(ports, passphrase, *raw)) {
    auto known = std::make_shared<KnownValue>(std::move(passphrase), std::move(*raw),
                                              std::move(*plain), false);
    knownValues.remember(key, known, version);
    return known;
  }
  if (passphrase == kDataKeyName || !parseJson(*raw)) {
    // Damaged, or encrypted under another device's key: it stays as it is, and whoever
    // needed it fails instead of taking a default that the next write would store over it.
    throw UnreadableValue(std::string(key), {}, Unreadable::NotDecrypted);
  }
  // Messaging settings were never written plain by this store: such a value is not theirs.
  if (copy == StoreCopy::Messaging) return nullptr;
  // A plain value from before encryption: encrypt it in place (without a mirror request).
  // If that write fails, the plain value stays and is still returned, and the next read
  // tries again.
  std::string encrypted = encryptValueUnder(ports, passphrase, *raw);
  const WriteStatus status = copy == StoreCopy::Main ? safeSetItem(ports, key, encrypted)
                                                     : ports.storage.set(key, encrypted);
  auto known = std::make_shared<KnownValue>(std::move(passphrase), std::move(encrypted),
                                            std::move(*raw), false);
  if (status == WriteStatus::Ok) knownValues.remember(key, known, ports.storage.version());
  return known;
}

// Encrypts and writes `plaintext`; a write the storage took is remembered with the stored
// text it became (`remembered` makes the entry from passphrase and stored text), a refused
// one leaves the store's memory as it was.
template <typename Remembered>
WriteStatus writePlain(Ports& ports, StoreCopy copy, std::string_view key,
                       std::string_view plaintext, Remembered remembered) {
  std::string passphrase = keyInForce(ports);
  std::string stored = encryptValueUnder(ports, passphrase, plaintext);
  const WriteStatus status = writeStored(ports, copy, key, stored);
  if (status != WriteStatus::Ok) return status;
  ports.vault.known().remember(key, remembered(std::move(passphrase), std::move(stored)),
                               ports.storage.version());
  ports.persist.schedulePersist();
  return status;
}

WriteStatus writeText(Ports& ports, StoreCopy copy, std::string_view key, std::string plaintext,
                      bool plainIsJsonText) {
  return writePlain(ports, copy, key, plaintext, [&](std::string passphrase, std::string stored) {
    return std::make_shared<KnownValue>(std::move(passphrase), std::move(stored),
                                        std::move(plaintext), plainIsJsonText);
  });
}

}  // namespace

std::string encryptValue(Ports& ports, std::string_view plaintext) {
  return encryptValueUnder(ports, keyInForce(ports), plaintext);
}

std::string encryptValueUnder(Ports& ports, const std::string& keyName,
                              std::string_view plaintext) {
  if (keyName != kDataKeyName) {
    return encryptWithPassphrase(ports.cipher, ports.random, keyName, plaintext);
  }
  markBooksSealed(ports);
  return sealValue(ports.cipher, ports.random, dataKey(ports), plaintext);
}

std::optional<std::string> decryptValueUnder(Ports& ports, const std::string& passphrase,
                                             std::string_view stored) {
  return decryptUnder(ports, passphrase, stored);
}

std::uint64_t storedValueStamp(Ports& ports, StoreCopy copy, std::string_view key) {
  const std::shared_ptr<KnownValue> value = currentValue(ports, copy, key);
  return value ? value->stamp() : 0;
}

std::optional<std::string> decryptValue(Ports& ports, std::string_view stored) {
  return decryptUnder(ports, keyInForce(ports), stored);
}

std::vector<std::string> listBackupKeys(const KeyValueStorage& storage) {
  std::vector<std::string> keys;
  for (std::string& key : storage.keys()) {
    if (key.starts_with(kBackupKeyPrefix)) keys.push_back(std::move(key));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

WriteStatus safeSetItem(Ports& ports, std::string_view key, std::string_view stored) {
  WriteStatus status = ports.storage.set(key, stored);
  if (status == WriteStatus::Ok) return status;
  if (status == WriteStatus::Failed) {
    ports.log.error("[storage] setItem failed: " + describe(status));
    return status;
  }
  for (const std::string& backup : listBackupKeys(ports.storage)) {
    ports.storage.remove(backup);
    status = ports.storage.set(key, stored);
    if (status == WriteStatus::Ok) return status;
    if (status == WriteStatus::Failed) {
      ports.log.error("[storage] setItem retry failed: " + describe(status));
      return status;
    }
  }
  ports.log.error("[storage] Quota exceeded and could not be reclaimed for key: " +
                  std::string(key));
  return WriteStatus::QuotaExceeded;
}

std::optional<std::string> secureGet(Ports& ports, StoreCopy copy, std::string_view key) {
  const std::shared_ptr<KnownValue> value = currentValue(ports, copy, key);
  if (!value) return std::nullopt;
  return *value->plain();
}

WriteStatus secureSet(Ports& ports, StoreCopy copy, std::string_view key,
                      std::string_view plaintext) {
  return writeText(ports, copy, key, std::string(plaintext), false);
}

SharedJson readSharedRecord(Ports& ports, StoreCopy copy, std::string_view key) {
  const std::shared_ptr<KnownValue> value = currentValue(ports, copy, key);
  if (!value) return nullptr;
  if (!value->parsed()) throw UnreadableValue(std::string(key), {}, Unreadable::NotARecord);
  return value->parsed();
}

SharedText readSharedPlain(Ports& ports, StoreCopy copy, std::string_view key) {
  const std::shared_ptr<KnownValue> value = currentValue(ports, copy, key);
  return value ? value->plain() : nullptr;
}

SharedText readRecordText(Ports& ports, StoreCopy copy, std::string_view key) {
  const std::shared_ptr<KnownValue> value = currentValue(ports, copy, key);
  if (!value) return nullptr;
  if (!value->jsonText()) throw UnreadableValue(std::string(key), {}, Unreadable::NotARecord);
  return value->jsonText();
}

Json readRecord(Ports& ports, StoreCopy copy, std::string_view key, const Json& fallback) {
  const SharedJson record = readSharedRecord(ports, copy, key);
  return record ? *record : fallback;
}

Json readRecordForUpdate(Ports& ports, StoreCopy copy, std::string_view key, const Json& fallback) {
  const std::shared_ptr<KnownValue> value = currentValue(ports, copy, key);
  if (!value) return fallback;
  std::optional<Json> record = value->takeParsed();
  if (!record) throw UnreadableValue(std::string(key), {}, Unreadable::NotARecord);
  return std::move(*record);
}

WriteStatus writeRecord(Ports& ports, StoreCopy copy, std::string_view key, const Json& record) {
  return writeText(ports, copy, key, toJsonText(record), true);
}

WriteStatus writeRecord(Ports& ports, StoreCopy copy, std::string_view key, Json&& record) {
  std::string text = toJsonText(record);
  if (!settleAsReadBack(record)) return writeText(ports, copy, key, std::move(text), true);
  return writePlain(ports, copy, key, text, [&](std::string passphrase, std::string stored) {
    return std::make_shared<KnownValue>(std::move(passphrase), std::move(stored), std::move(text),
                                        std::move(record));
  });
}

WriteStatus writeRecordText(Ports& ports, StoreCopy copy, std::string_view key,
                            std::string jsonText) {
  return writeText(ports, copy, key, std::move(jsonText), true);
}

}  // namespace tallyhall
