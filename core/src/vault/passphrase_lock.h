#pragma once

// A secret carried away from the computer (the exported shop key, a backup file), locked with
// a passphrase the owner types: PBKDF2-HMAC-SHA256 over a fresh 16-byte salt with 600,000
// iterations gives a 256-bit key, under which the text is sealed (AES-256-GCM, as the stored
// values are). The locked form is a JSON object naming what it holds:
//   {"format": F, "kdf": "pbkdf2-sha256", "iterations": N, "salt": Base64, "sealed": "TL2:..."}
// A wrong passphrase and a changed byte are told apart from nothing: neither opens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::uint32_t kPassphraseIterations = 600'000;
inline constexpr std::size_t kShortestPassphrase = 10;

// Why a passphrase may not lock anything (shorter than ten characters), or nullopt.
std::optional<std::string> passphraseProblem(std::string_view passphrase);

// The key a passphrase gives, with what is needed to give it again.
struct PassphraseKey {
  Bytes salt;
  std::uint32_t iterations = kPassphraseIterations;
  Bytes key;
};

// A fresh salt and the key the passphrase gives with it.
PassphraseKey derivePassphraseKey(Ports& ports, std::string_view passphrase);

// `text` locked under an already derived key, as a locked object of `format`.
std::string lockText(Ports& ports, const PassphraseKey& key, std::string_view format,
                     std::string_view text);

// True when `locked` is a locked object of `format`.
bool isLockedAs(std::string_view locked, std::string_view format);

// The text a locked object of `format` holds, or why not in the shopkeeper's words.
struct Unlocked {
  std::optional<std::string> text;
  std::string problem;  // when there is no text
};
Unlocked unlockText(Ports& ports, std::string_view locked, std::string_view format,
                    std::string_view passphrase, std::string_view whatItIs);

// The PassphraseKey as stored in the books (salt and key Base64) and back.
Json passphraseKeyRecord(const PassphraseKey& key);
std::optional<PassphraseKey> passphraseKeyFrom(const Json& record);

}  // namespace tallyhall
