#pragma once

// The stored value format of every encrypted key. Plaintext is the marker "TL1:" followed
// by the record's text (UTF-8). It is encrypted with AES-256-CBC/PKCS#7 in OpenSSL's
// passphrase format: a fresh 8-byte salt per write, key and IV from EVP_BytesToKey (MD5,
// one iteration) over passphrase and salt. The stored text is Base64 of "Salted__", the
// salt and the ciphertext, so `openssl enc -aes-256-cbc -md md5 -base64 -A -pass pass:P`
// reads and writes the same values. Changing any of this makes existing data unreadable.

#include <optional>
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

}  // namespace tallyhall
