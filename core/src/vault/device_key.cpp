#include "vault/device_key.h"

#include <array>
#include <cstdio>

#include "encoding/base64.h"
#include "encoding/utf8.h"
#include "installation/installation_settings.h"

namespace tallyhall {
namespace {

constexpr std::string_view kScrambleKey = installation::kDeviceIdScrambleKey;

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
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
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

std::string resolveDeviceId(Ports& ports, const std::optional<std::string>& hostDeviceId) {
  const auto store = [&](const std::string& id) {
    // The device key is written raw: it must be readable before any passphrase exists.
    ports.storage.set(kDeviceKey, scrambleDeviceId(id));
    ports.persist.schedulePersist();
    return id;
  };
  if (hostDeviceId && !hostDeviceId->empty()) return store(*hostDeviceId);
  if (const auto stored = ports.storage.get(kDeviceKey)) {
    std::string existing = unscrambleDeviceId(*stored);
    if (!existing.empty()) return existing;
  }
  return store(randomUuidV4(ports.random));
}

}  // namespace tallyhall
