/*
 * Encrypts values on their way into the key-value storage and decrypts them on the way out, for
 * three copies that differ in how they meet trouble. A full storage makes a main-copy write give
 * up snapshots, while the other two copies just return the status. Reads treat an empty or
 * undecryptable value as absent, except that plain JSON is accepted outside the messaging copy and
 * encrypted on the spot. Records are JSON text passed through secureGet and secureSet.
 */
#include "store/secure_store.h"

#include <algorithm>

#include "installation/installation_settings.h"
#include "store/device_key.h"
#include "store/stored_value.h"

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

}  // namespace

std::string encryptValue(Ports& ports, std::string_view plaintext) {
  return encryptWithPassphrase(ports.cipher, ports.random, storePassphrase(ports.storage),
                               plaintext);
}

std::optional<std::string> decryptValue(Ports& ports, std::string_view stored) {
  const std::string inForce = storePassphrase(ports.storage);
  if (auto plain = decryptWithPassphrase(ports.cipher, inForce, stored)) return plain;
  // When the passphrase in force is the fallback itself, a second try would only repeat the first.
  // Otherwise a value written under the fallback stays readable after another passphrase has come
  // into force.
  if (inForce == installation::kFallbackPassphrase) return std::nullopt;
  return decryptWithPassphrase(ports.cipher, installation::kFallbackPassphrase, stored);
}

std::vector<std::string> listBackupKeys(const KeyValueStorage& storage) {
  std::vector<std::string> keys;
  for (std::string& key : storage.keys()) {
    if (key.starts_with(kBackupKeyPrefix)) keys.push_back(std::move(key));
  }
  // The keys go on with creation milliseconds, which have thirteen digits for present-day dates,
  // so text order is age order and the oldest snapshot comes first.
  std::sort(keys.begin(), keys.end());
  return keys;
}

WriteStatus safeSetItem(Ports& ports, std::string_view key, std::string_view stored) {
  WriteStatus status = ports.storage.set(key, stored);
  if (status == WriteStatus::Ok) return status;
  // Only a full storage can be helped by making room; for another failure, removing snapshots
  // would lose them for nothing.
  if (status == WriteStatus::Failed) {
    ports.log.error("[storage] setItem failed: " + describe(status));
    return status;
  }
  // One snapshot goes per retry, so no more are lost than the write needs. Those already removed
  // are not put back if the write fails in the end.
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
  const std::optional<std::string> raw = ports.storage.get(key);
  if (!raw || raw->empty()) return std::nullopt;
  if (auto plain = decryptValue(ports, *raw)) return plain;
  // Parsing as JSON is what tells a plain value from ciphertext; a bare counter such as 12 passes
  // too, being a JSON number.
  if (copy == StoreCopy::Messaging || !parseJson(*raw)) {
    // Corrupt, or encrypted under another device: left in place until a write replaces it.
    return std::nullopt;
  }
  // A plain value from before encryption: encrypt it in place (without a mirror request).
  // If that write fails, the plain value stays and is still returned.
  const std::string encrypted = encryptValue(ports, *raw);
  // Through safeSetItem even a read of the main copy can remove snapshots when the storage is
  // full.
  if (copy == StoreCopy::Main) {
    safeSetItem(ports, key, encrypted);
  } else {
    ports.storage.set(key, encrypted);
  }
  return raw;
}

WriteStatus secureSet(Ports& ports, StoreCopy copy, std::string_view key,
                      std::string_view plaintext) {
  const std::string stored = encryptValue(ports, plaintext);
  WriteStatus status = WriteStatus::Ok;
  switch (copy) {
    case StoreCopy::Main:
      status = safeSetItem(ports, key, stored);
      break;
    case StoreCopy::Accounting:
      status = accountingWrite(ports, key, stored);
      break;
    case StoreCopy::Messaging:
      // A failed write is the caller's to report; it sees the status.
      status = ports.storage.set(key, stored);
      break;
  }
  // A refused write changed nothing under this key, so there is nothing new to persist.
  if (status == WriteStatus::Ok) ports.persist.schedulePersist();
  return status;
}

Json readRecord(Ports& ports, StoreCopy copy, std::string_view key, const Json& fallback) {
  const std::optional<std::string> plain = secureGet(ports, copy, key);
  if (!plain) return fallback;
  std::optional<Json> parsed = parseJson(*plain);
  // Text that decrypts but is not JSON gives the fallback, just like an absent key.
  return parsed ? std::move(*parsed) : fallback;
}

WriteStatus writeRecord(Ports& ports, StoreCopy copy, std::string_view key, const Json& record) {
  return secureSet(ports, copy, key, toJsonText(record));
}

}  // namespace tallyhall
