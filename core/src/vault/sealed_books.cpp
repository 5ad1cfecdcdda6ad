#include "vault/sealed_books.h"

#include <array>

#include "json/json.h"
#include "vault/device_key.h"
#include "vault/secure_store.h"
#include "vault/stored_value.h"
#include "vault/vault_cache.h"
#include "vault/vault_failure.h"

namespace tallyhall {
namespace {

using Found = SealedBooks::Found;

// What the marker holds, sealed: opening it proves the books were sealed under this key.
constexpr std::string_view kMarkerText = "tallyhall sealed books";

const std::vector<std::uint8_t>& loadedKey(Ports& ports) {
  SealedBooks& sealed = ports.vault.sealed();
  if (sealed.key) return *sealed.key;
  auto loaded = ports.keys->load();
  if (const auto* problem = std::get_if<std::string>(&loaded)) {
    throw VaultFailure("The key that unlocks the books cannot be read: " + *problem +
                       ". Nothing was changed. Unlock the keyring or mend the key file, then "
                       "start again.");
  }
  std::optional<Bytes> key = std::get<std::optional<Bytes>>(std::move(loaded));
  if (key && key->size() != kDataKeySize) {
    throw VaultFailure(
        "The key that unlocks the books is damaged (it is not 256 bits). Nothing was changed. "
        "Import the shop key from Admin, Backup, or put back the key file.");
  }
  if (!key) {
    key = Bytes(kDataKeySize);
    ports.random.fill(*key);
    if (const auto problem = ports.keys->save(*key)) {
      throw VaultFailure("A key for the books cannot be kept: " + *problem +
                         ". Nothing was changed. Make the configuration folder writable and "
                         "start again.");
    }
    // Another process starting at the same moment may have kept its key first: that one is
    // the installation's.
    auto kept = ports.keys->load();
    if (auto* first = std::get_if<std::optional<Bytes>>(&kept);
        first && *first && (*first)->size() == kDataKeySize) {
      key = std::move(*first);
    }
  }
  sealed.key = std::move(key);
  return *sealed.key;
}

// The store's own encrypted values: "tl_" keys but the device identifier and the marker (the
// theme, "tl-theme", is a page preference kept in clear).
bool isEncryptedKey(std::string_view key) {
  return key.starts_with("tl_") && key != kDeviceKey && key != kSealedMarkerKey;
}

WriteStatus writeMarker(Ports& ports) {
  SealedBooks& sealed = ports.vault.sealed();
  std::string marker = sealValue(ports.cipher, ports.random, loadedKey(ports), kMarkerText);
  const WriteStatus status = ports.storage.set(kSealedMarkerKey, marker);
  if (status == WriteStatus::Ok) {
    sealed.marker = std::move(marker);
    sealed.found = Found::Sealed;
    sealed.foundAt = ports.storage.version();
  }
  return status;
}

// Every value of old books sealed, in the caller's transaction. A value that reads neither
// under the passphrase nor as plain JSON is damaged and stays as it is, refused when read.
void sealOldBooks(Ports& ports) {
  const std::string passphrase = storePassphrase(ports.storage);
  const std::vector<std::uint8_t>& key = loadedKey(ports);
  const auto seal = [&](const std::string& raw) -> std::optional<std::string> {
    if (raw.empty() || isSealed(raw)) return std::nullopt;
    if (auto plain = decryptValueUnder(ports, passphrase, raw)) {
      return sealValue(ports.cipher, ports.random, key, *plain);
    }
    if (parseJson(raw)) return sealValue(ports.cipher, ports.random, key, raw);
    return std::nullopt;
  };
  WriteStatus status = WriteStatus::Ok;
  for (const std::string& name : ports.storage.keys()) {
    if (!isEncryptedKey(name)) continue;
    const std::optional<std::string> raw = ports.storage.get(name);
    if (!raw) continue;
    if (const std::optional<std::string> sealedValue = seal(*raw)) {
      status = worse(status, ports.storage.set(name, *sealedValue));
    }
  }
  if (ports.lists) status = worse(status, ports.lists->rewriteValues(seal));
  // What the vault remembers was read under the passphrase, so under another key name than
  // the sealed values now stored: none of it is taken for them.
  status = worse(status, writeMarker(ports));
  if (status != WriteStatus::Ok) {
    throw VaultFailure(std::string("The books could not be converted to their new encryption: ") +
                       (status == WriteStatus::QuotaExceeded ? "the disk is full"
                                                             : "the storage refused the change") +
                       ". Nothing was changed. Free some disk space and start again.");
  }
  ports.vault.sealed().converted = true;
}

// Looks at the storage afresh: the marker, else the values themselves.
Found lookAtBooks(Ports& ports) {
  SealedBooks& sealed = ports.vault.sealed();
  const std::optional<std::string> marker = ports.storage.get(kSealedMarkerKey);
  if (marker && !marker->empty()) {
    if (*marker == sealed.marker) return Found::Sealed;
    if (openSealed(ports.cipher, loadedKey(ports), *marker) != kMarkerText) return Found::OtherKey;
    sealed.marker = *marker;
    return Found::Sealed;
  }
  bool anything = ports.lists && !ports.lists->lists().empty();
  for (const std::string& name : ports.storage.keys()) {
    if (!isEncryptedKey(name)) continue;
    const std::optional<std::string> raw = ports.storage.get(name);
    if (!raw || raw->empty()) continue;
    anything = true;
    // Sealed values without their marker: sealed books whose marker went missing. They stay
    // sealed (a plain value beside them is not taken up); the marker comes back when they are
    // this installation's.
    if (isSealed(*raw)) {
      if (!openSealed(ports.cipher, loadedKey(ports), *raw)) return Found::OtherKey;
      writeMarker(ports);  // a refused write is tried again at the next look
      return Found::Sealed;
    }
  }
  if (!anything) return Found::Empty;
  if (keyFitsStore(ports, storePassphrase(ports.storage)) == KeyFit::DoesNotFit) {
    return Found::OtherDevice;
  }
  sealOldBooks(ports);
  return Found::Sealed;
}

Found settle(Ports& ports) {
  SealedBooks& sealed = ports.vault.sealed();
  const std::uint64_t version = ports.storage.version();
  if (sealed.found != Found::Unknown && version != 0 && version == sealed.foundAt) {
    return sealed.found;
  }
  const Found found = lookAtBooks(ports);
  sealed.found = found;
  sealed.foundAt = ports.storage.version();
  return found;
}

}  // namespace

std::string keyInForce(Ports& ports) {
  if (!ports.keys) return storePassphrase(ports.storage);
  settle(ports);
  return std::string(kDataKeyName);
}

std::span<const std::uint8_t> dataKey(Ports& ports) {
  return loadedKey(ports);
}

void markBooksSealed(Ports& ports) {
  if (settle(ports) != Found::Empty) return;
  if (writeMarker(ports) != WriteStatus::Ok) ports.vault.sealed().found = Found::Unknown;
}

BooksKey booksKey(Ports& ports) {
  if (!ports.keys) {
    return keyFitsStore(ports, storePassphrase(ports.storage)) == KeyFit::DoesNotFit
               ? BooksKey::OtherDevice
               : BooksKey::Fits;
  }
  switch (settle(ports)) {
    case Found::OtherKey:
      return BooksKey::OtherShopKey;
    case Found::OtherDevice:
      return BooksKey::OtherDevice;
    default:
      return BooksKey::Fits;
  }
}

bool booksSealedUnderKey(Ports& ports) {
  return ports.keys && settle(ports) == Found::Sealed;
}

std::optional<std::string> replaceDataKey(Ports& ports, std::span<const std::uint8_t> key) {
  if (!ports.keys) return "This installation keeps no data key.";
  if (key.size() != kDataKeySize) return "The key is not 256 bits.";
  const std::optional<std::string> marker = ports.storage.get(kSealedMarkerKey);
  if (marker && !marker->empty() && openSealed(ports.cipher, key, *marker) != kMarkerText) {
    if (booksSealedUnderKey(ports)) {
      return "The books in the data folder open with this computer's own key, and the "
             "imported one would lock them away. Nothing was changed. Move these books out of "
             "the data folder, put the other computer's data folder in their place, then "
             "import its key.";
    }
    return "This shop key does not open the books in the data folder either. Nothing was "
           "changed. Import the key exported on the computer that wrote these books.";
  }
  if (auto problem = ports.keys->save(key)) return problem;
  ports.vault.clear();
  ports.vault.sealed().key = Bytes(key.begin(), key.end());
  return std::nullopt;
}

}  // namespace tallyhall
