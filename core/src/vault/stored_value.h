#pragma once

// The stored value formats. Values are written sealed where the installation has a data key:
// "TL2:" followed by Base64 of a fresh 12-byte nonce and the AES-256-GCM ciphertext of the
// value's text with its 16-byte tag; a value changed by one byte, or sealed under another key,
// does not open. Books from before the data key hold the passphrase format below, which the
// browser, having no place for a key away from its storage, still writes.
//
// The passphrase format of every encrypted key. Plaintext is the marker "TL1:" followed
// by the record's text (UTF-8). It is encrypted with AES-256-CBC/PKCS#7 in OpenSSL's
// passphrase format: a fresh 8-byte salt per write, key and IV from EVP_BytesToKey (MD5,
// one iteration) over passphrase and salt. The stored text is Base64 of "Salted__", the
// salt and the ciphertext, so `openssl enc -aes-256-cbc -md md5 -base64 -A -pass pass:P`
// reads and writes the same values. Changing any of this makes existing data unreadable.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::string_view kStoreMarker = "TL1:";

// Encrypts marker + plaintext under `passphrase` with a fresh random salt.
std::string encryptWithPassphrase(Cipher& cipher, Random& random, std::string_view passphrase,
                                  std::string_view plaintext);

// The plaintext without its marker, or nullopt when the text is not Base64 of a salted
// ciphertext, the key or padding is wrong, the result is not UTF-8 or lacks the marker.
std::optional<std::string> decryptWithPassphrase(Cipher& cipher, std::string_view passphrase,
                                                 std::string_view stored);

inline constexpr std::string_view kSealedTag = "TL2:";
inline constexpr std::size_t kDataKeySize = 32;

bool isSealed(std::string_view stored);

// `plaintext` sealed under the 32-byte `key` with a fresh random nonce.
std::string sealValue(Cipher& cipher, Random& random, std::span<const std::uint8_t> key,
                      std::string_view plaintext);

// The plaintext, or nullopt when the text is not sealed, does not open under `key` (another
// key, any byte changed) or is not UTF-8.
std::optional<std::string> openSealed(Cipher& cipher, std::span<const std::uint8_t> key,
                                      std::string_view stored);

}  // namespace tallyhall
