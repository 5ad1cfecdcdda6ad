#pragma once

// The device identity behind the store's passphrase. The identifier is kept raw (not
// encrypted) under "tl__device_mid" in a lightly scrambled form, so the passphrase is not
// lying in the storage next to the values it protects.

#include <optional>
#include <string>
#include <string_view>

#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::string_view kDeviceKey = "tl__device_mid";

// UTF-8 bytes XORed with the scramble key (cycled), then Base64.
std::string scrambleDeviceId(std::string_view deviceId);
// The reverse; invalid UTF-8 becomes U+FFFD and text that is not Base64 gives "".
std::string unscrambleDeviceId(std::string_view scrambled);

// The prefix followed by the identifier without "-", cut to 24 characters.
std::string devicePassphrase(std::string_view deviceId);

// The passphrase in force, computed afresh from the storage on every call: the device
// passphrase when "tl__device_mid" holds a usable identifier, else the fallback.
std::string storePassphrase(const KeyValueStorage& storage);

// A random version-4 UUID in its lowercase 36-character form.
std::string randomUuidV4(Random& random);

// Whether the values already stored were written under a passphrase, judged from a few small
// encrypted values (a wrong key fails every one; a damaged value is found by whoever reads
// it). Plain values from before encryption and the in-store backups are not asked.
enum class KeyFit {
  Fits,           // a stored value decrypts under it (or under the fallback)
  DoesNotFit,     // encrypted values are stored and none of those asked decrypts
  NothingToTell,  // no encrypted value is stored yet
};
KeyFit keyFitsStore(Ports& ports, const std::string& passphrase);

// Settles the device identifier for this start. `hostDeviceId` is what the desktop host
// reported (nullopt or "" when there is none or it failed). An identifier the storage holds
// stays while its values decrypt under it, since re-keying books written under another key
// would make them unreadable for good; the host's replaces it while nothing encrypted is
// stored, or when the stored values were written under the host's. With no identifier stored,
// the host's (or a random one) is stored, unless values are stored that decrypt under
// neither it nor the fallback: then nothing is written and the reads report them. Every
// write asks the mirror to persist.
std::string resolveDeviceId(Ports& ports, const std::optional<std::string>& hostDeviceId);

}  // namespace tallyhall
