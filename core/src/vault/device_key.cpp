/*
 * Turns a device identifier kept in the storage into the store's passphrase and settles which
 * identifier counts. resolveDeviceId unscrambles the stored identifier and, when the host's
 * differs or none is stored, lets keyFitsStore try a candidate's passphrase on the values already
 * stored before it writes. storePassphrase reads that same entry, so what resolveDeviceId stores
 * decides the passphrase from then on.
 */
#include "vault/device_key.h"

#include <array>
#include <cstdio>

#include "encoding/base64.h"
#include "encoding/utf8.h"
#include "installation/installation_settings.h"
#include "json/json.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

constexpr std::string_view kScrambleKey = installation::kDeviceIdScrambleKey;

// XOR with the same key undoes itself, so this one function both scrambles and unscrambles. The
// index wraps, which covers identifiers longer than the key.
std::string xorWithScrambleKey(std::string_view bytes) {
  std::string out(bytes);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char>(out[i] ^ kScrambleKey[i % kScrambleKey.size()]);
  }
  return out;
}

}  // namespace

std::string scrambleDeviceId(std::string_view deviceId) {
  return encodeBase64(xorWithScrambleKey(deviceId));
}

std::string unscrambleDeviceId(std::string_view scrambled) {
  const std::optional<Bytes> bytes = decodeBase64(scrambled);
  if (!bytes) return {};
  return repairUtf8(
      xorWithScrambleKey({reinterpret_cast<const char*>(bytes->data()), bytes->size()}));
}

std::string devicePassphrase(std::string_view deviceId) {
  std::string compact;
  for (const char c : deviceId) {
    if (c != '-') compact += c;
  }
  // A 36-character UUID loses its four hyphens and leaves 32 characters, of which the first 24
  // follow the prefix; the last eight have no influence on the passphrase.
  return std::string(installation::kDevicePassphrasePrefix) + std::string(utf16Prefix(compact, 24));
}

std::string storePassphrase(const KeyValueStorage& storage) {
  const std::optional<std::string> stored = storage.get(kDeviceKey);
  if (!stored || stored->empty()) return installation::kFallbackPassphrase;
  const std::string deviceId = unscrambleDeviceId(*stored);
  if (deviceId.empty()) return installation::kFallbackPassphrase;
  return devicePassphrase(deviceId);
}

std::string randomUuidV4(Random& random) {
  std::array<std::uint8_t, 16> bytes{};
  random.fill(bytes);
  // The high half of byte 6 becomes the version digit 4: 0xAB turns into 0x4B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 become 10, the UUID variant: 0xFF turns into 0xBF.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string out;
  char hex[3];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    out += hex;
  }
  return out;
}

KeyFit keyFitsStore(Ports& ports, const std::string& passphrase) {
  // Small values first: a catalogue of 50,000 items is megabytes, settings are bytes. Three
  // failures in a row are no coincidence of damage.
  constexpr std::size_t kSmall = 64 * 1024;
  constexpr int kFailuresToTell = 3;
  std::vector<std::string> large;
  int failures = 0;
  const auto decrypts = [&](const std::string& stored) {
    if (decryptValueUnder(ports, passphrase, stored)) return true;
    ++failures;
    return false;
  };
  for (const std::string& key : ports.storage.keys()) {
    // The store's own keys begin "tl_"; the theme ("tl-theme") is a page preference, in clear.
    if (key == kDeviceKey || key.starts_with(kBackupKeyPrefix) || !key.starts_with("tl_")) {
      continue;
    }
    std::optional<std::string> stored = ports.storage.get(key);
    // A value that reads as JSON is plain text, so failing to decrypt it would say nothing about
    // the key.
    if (!stored || stored->empty() || Json::accept(*stored)) continue;
    if (stored->size() > kSmall) {
      large.push_back(std::move(*stored));
      continue;
    }
    if (decrypts(*stored)) return KeyFit::Fits;
    // The count runs on into the second loop: two small failures and one large one also make
    // three.
    if (failures == kFailuresToTell) return KeyFit::DoesNotFit;
  }
  for (const std::string& stored : large) {
    if (decrypts(stored)) return KeyFit::Fits;
    if (failures == kFailuresToTell) break;
  }
  // Fewer than three failures with no success still mean a misfit, so a store with a single
  // encrypted value can give a verdict.
  return failures > 0 ? KeyFit::DoesNotFit : KeyFit::NothingToTell;
}

std::string resolveDeviceId(Ports& ports, const std::optional<std::string>& hostDeviceId) {
  const auto store = [&](const std::string& id) {
    // The device key is written raw: it must be readable before any passphrase exists.
    ports.storage.set(kDeviceKey, scrambleDeviceId(id));
    ports.persist.schedulePersist();
    return id;
  };
  const bool fromHost = hostDeviceId && !hostDeviceId->empty();
  std::string existing;
  if (const auto stored = ports.storage.get(kDeviceKey)) existing = unscrambleDeviceId(*stored);
  if (!existing.empty()) {
    if (!fromHost || *hostDeviceId == existing) return existing;
    const KeyFit fit = keyFitsStore(ports, devicePassphrase(existing));
    if (fit == KeyFit::Fits) return existing;
    // The host's identifier is tried only after the stored one has failed. If both fail, the
    // stored one stays and nothing is written.
    if (fit == KeyFit::NothingToTell ||
        keyFitsStore(ports, devicePassphrase(*hostDeviceId)) == KeyFit::Fits) {
      return store(*hostDeviceId);
    }
    return existing;
  }
  std::string id = fromHost ? *hostDeviceId : randomUuidV4(ports.random);
  // Returned without being stored: the storage still has no usable identifier, so storePassphrase
  // goes on giving the fallback.
  if (keyFitsStore(ports, devicePassphrase(id)) == KeyFit::DoesNotFit) return id;
  return store(id);
}

}  // namespace tallyhall
