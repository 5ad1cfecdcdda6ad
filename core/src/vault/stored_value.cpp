/*
 * Turns a value's text into the Base64 text kept in storage and back, in a passphrase format and
 * in a sealed format under a raw key. Each writer draws fresh random bytes and stores them ahead
 * of the ciphertext, so the stored text and the right key are enough to read the value again. Each
 * reader checks the layout before it calls the cipher and answers nullopt for text that does not
 * fit or open. Nothing is kept between calls.
 */
#include "vault/stored_value.h"

#include <algorithm>
#include <array>

#include "encoding/base64.h"
#include "encoding/utf8.h"

namespace tallyhall {
namespace {

constexpr std::string_view kSaltedHeader = "Salted__";
constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

struct KeyAndIv {
  Bytes key;
  Bytes iv;
};

std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// OpenSSL's EVP_BytesToKey with MD5 and one iteration: D_i = MD5(D_{i-1} || pass || salt),
// concatenated until 48 bytes give the 32-byte key and the 16-byte IV.
KeyAndIv deriveKeyAndIv(Cipher& cipher, std::string_view passphrase,
                        std::span<const std::uint8_t> salt) {
  Bytes material;
  Bytes previous;
  // An MD5 digest has 16 bytes, so this runs three times (16, 32, 48): the first two digests
  // become the key, the third the IV. In the first round `previous` is empty, so only passphrase
  // and salt are hashed.
  while (material.size() < 48) {
    Bytes input = previous;
    input.insert(input.end(), passphrase.begin(), passphrase.end());
    input.insert(input.end(), salt.begin(), salt.end());
    previous = cipher.md5(input);
    material.insert(material.end(), previous.begin(), previous.end());
  }
  return {Bytes(material.begin(), material.begin() + 32),
          Bytes(material.begin() + 32, material.begin() + 48)};
}

}  // namespace

std::string encryptWithPassphrase(Cipher& cipher, Random& random, std::string_view passphrase,
                                  std::string_view plaintext) {
  std::array<std::uint8_t, kSaltSize> salt{};
  random.fill(salt);
  const KeyAndIv derived = deriveKeyAndIv(cipher, passphrase, salt);
  std::string marked;
  marked.reserve(kStoreMarker.size() + plaintext.size());
  marked.append(kStoreMarker).append(plaintext);
  const Bytes ciphertext = cipher.aes256CbcEncrypt(derived.key, derived.iv, asBytes(marked));
  // Sized in full beforehand because std::copy overwrites elements and does not append. A 5-byte
  // plaintext is 9 bytes with its marker, pads to a 16-byte ciphertext and makes 32 bytes here.
  Bytes whole(kSaltedHeader.size() + kSaltSize + ciphertext.size());
  auto out = std::copy(kSaltedHeader.begin(), kSaltedHeader.end(), whole.begin());
  out = std::copy(salt.begin(), salt.end(), out);
  std::copy(ciphertext.begin(), ciphertext.end(), out);
  return encodeBase64(whole);
}

std::optional<std::string> decryptWithPassphrase(Cipher& cipher, std::string_view passphrase,
                                                 std::string_view stored) {
  const std::optional<Bytes> whole = decodeBase64(stored);
  const std::size_t headerSize = kSaltedHeader.size() + kSaltSize;
  // The size test must come first: it keeps the unsigned subtraction from wrapping and the header
  // comparison within the buffer. 32 bytes pass; 16 hold no ciphertext and 40 leave half a block.
  if (!whole || whole->size() <= headerSize || (whole->size() - headerSize) % 16 != 0 ||
      !std::equal(kSaltedHeader.begin(), kSaltedHeader.end(), whole->begin())) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> salt(whole->data() + kSaltedHeader.size(), kSaltSize);
  const std::span<const std::uint8_t> ciphertext(whole->data() + headerSize,
                                                 whole->size() - headerSize);
  const KeyAndIv derived = deriveKeyAndIv(cipher, passphrase, salt);
  const std::optional<Bytes> plain = cipher.aes256CbcDecrypt(derived.key, derived.iv, ciphertext);
  if (!plain) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
  // CBC does not authenticate, and a wrong passphrase can by chance leave valid padding. These
  // checks turn such garbage into nullopt, on which decryptUnder goes on to the fallback
  // passphrase.
  if (!isValidUtf8(text) || !text.starts_with(kStoreMarker)) return std::nullopt;
  return std::string(text.substr(kStoreMarker.size()));
}

bool isSealed(std::string_view stored) {
  // Base64 has no colon, so a value in the passphrase format never matches the tag.
  return stored.starts_with(kSealedTag);
}

std::string sealValue(Cipher& cipher, Random& random, std::span<const std::uint8_t> key,
                      std::string_view plaintext) {
  std::array<std::uint8_t, kNonceSize> nonce{};
  // GCM loses its protection if a nonce repeats under one key, so each call must draw a new one.
  random.fill(nonce);
  const Bytes sealed = cipher.aes256GcmEncrypt(key, nonce, asBytes(plaintext));
  Bytes whole(nonce.begin(), nonce.end());
  whole.insert(whole.end(), sealed.begin(), sealed.end());
  return std::string(kSealedTag) + encodeBase64(whole);
}

std::optional<std::string> openSealed(Cipher& cipher, std::span<const std::uint8_t> key,
                                      std::string_view stored) {
  if (!isSealed(stored)) return std::nullopt;
  const std::optional<Bytes> whole = decodeBase64(stored.substr(kSealedTag.size()));
  // Empty plaintext seals to exactly 28 bytes, nonce and tag alone, so that length must pass;
  // anything shorter would put the split below out of range.
  if (!whole || whole->size() < kNonceSize + kTagSize) return std::nullopt;
  const std::span<const std::uint8_t> all(*whole);
  const std::optional<Bytes> plain =
      cipher.aes256GcmDecrypt(key, all.first(kNonceSize), all.subspan(kNonceSize));
  if (!plain) return std::nullopt;
  std::string text(plain->begin(), plain->end());
  if (!isValidUtf8(text)) return std::nullopt;
  return text;
}

}  // namespace tallyhall
