/*
 * Implements the clock, random, cipher and log ports on the system clock, OpenSSL and standard
 * error. The AES methods are thin wrappers: CBC goes through runCipher() and GCM through runGcm(),
 * each serving both directions by a flag, and the plain hashes share digest(). The helpers report
 * failure as an empty optional, which decryption passes on and encryption turns into empty bytes.
 */
#include "native_ports.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>

namespace tallyhall {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// AES-256-CBC with OpenSSL's default padding, which adds 1 to 16 bytes: 5 bytes encrypt to 16, and
// 16 encrypt to 32. When decrypting, the final step fails on malformed padding, but CBC carries no
// authentication, so a result does not prove that the key or the data was right.
std::optional<Bytes> runCipher(bool encrypt, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv,
                               std::span<const std::uint8_t> input) {
  if (key.size() != 32 || iv.size() != 16) return std::nullopt;
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                                    iv.data(), encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Room beyond the input for the padding block, since OpenSSL does not check the size of the
  // output buffer; the true length is set at the end.
  Bytes out(input.size() + 32);
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + finalWritten));
  return out;
}

constexpr std::size_t kGcmTagSize = 16;

// The sealed form is the ciphertext followed by its 16-byte tag, so 20 bytes of text seal to 36,
// and opening 36 bytes treats the first 20 as ciphertext. A 12-byte nonce is OpenSSL's default for
// GCM, which is why no nonce length is set.
std::optional<Bytes> runGcm(bool encrypt, std::span<const std::uint8_t> key,
                            std::span<const std::uint8_t> nonce,
                            std::span<const std::uint8_t> input) {
  if (key.size() != 32 || nonce.size() != 12) return std::nullopt;
  // Must come before the subtraction below, which would wrap round to a huge size for an input
  // shorter than the tag.
  if (!encrypt && input.size() < kGcmTagSize) return std::nullopt;
  const std::size_t textSize = encrypt ? input.size() : input.size() - kGcmTagSize;
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(),
                                    nonce.data(), encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  Bytes out(textSize + kGcmTagSize);
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(),
                       static_cast<int>(textSize)) != 1) {
    return std::nullopt;
  }
  if (!encrypt) {
    // The expected tag has to be set before the final step, which is where OpenSSL compares it.
    // The copy is there because the control call takes a pointer to non-const data.
    Bytes tag(input.end() - kGcmTagSize, input.end());
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagSize, tag.data()) != 1) {
      return std::nullopt;
    }
  }
  // When opening, a wrong key, nonce, tag or ciphertext fails here. The update above has already
  // written plaintext into out, and it is dropped rather than returned unverified.
  if (EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
    return std::nullopt;
  }
  const auto textEnd = static_cast<std::size_t>(written + finalWritten);
  if (!encrypt) {
    out.resize(textEnd);
    return out;
  }
  // The tag exists only once encryption is finished, so it is fetched last and written straight
  // after the ciphertext.
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagSize, out.data() + textEnd) !=
      1) {
    return std::nullopt;
  }
  out.resize(textEnd + kGcmTagSize);
  return out;
}

Bytes digest(const EVP_MD* md, std::span<const std::uint8_t> data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr);
  // Cut from the largest digest size to the real one: 16 bytes for MD5, 32 for SHA-256.
  out.resize(length);
  return out;
}

}  // namespace

double NativeClock::nowMs() const {
  if (fixedNow_) return *fixedNow_;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int NativeClock::utcOffsetMinutes(double momentMs) const {
  if (fixedOffset_) return *fixedOffset_;
  const auto seconds = static_cast<std::time_t>(momentMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is in seconds east of UTC, so 19800 gives 330. It belongs to the moment asked about,
  // not to today, so daylight saving follows the date passed in.
  return static_cast<int>(local.tm_gmtoff / 60);
}

void OpenSslRandom::fill(std::span<std::uint8_t> out) {
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) {
    // Without randomness no identity or salt can be made safely; this never happens on a
    // working system, so stopping is better than issuing predictable values.
    std::abort();
  }
}

Bytes OpenSslCipher::aes256CbcEncrypt(std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> plaintext) {
  // Empty bytes mean failure and cannot be mistaken for a result, since padding makes even an
  // empty plaintext 16 bytes long.
  return runCipher(true, key, iv, plaintext).value_or(Bytes{});
}

std::optional<Bytes> OpenSslCipher::aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                                     std::span<const std::uint8_t> iv,
                                                     std::span<const std::uint8_t> ciphertext) {
  return runCipher(false, key, iv, ciphertext);
}

Bytes OpenSslCipher::aes256GcmEncrypt(std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> nonce,
                                      std::span<const std::uint8_t> plaintext) {
  // Empty bytes mean failure here too: a sealed empty text still has its 16-byte tag.
  return runGcm(true, key, nonce, plaintext).value_or(Bytes{});
}

std::optional<Bytes> OpenSslCipher::aes256GcmDecrypt(std::span<const std::uint8_t> key,
                                                     std::span<const std::uint8_t> nonce,
                                                     std::span<const std::uint8_t> sealed) {
  return runGcm(false, key, nonce, sealed);
}

Bytes OpenSslCipher::md5(std::span<const std::uint8_t> data) {
  return digest(EVP_md5(), data);
}

Bytes OpenSslCipher::sha256(std::span<const std::uint8_t> data) {
  return digest(EVP_sha256(), data);
}

Bytes OpenSslCipher::pbkdf2HmacSha256(std::span<const std::uint8_t> password,
                                      std::span<const std::uint8_t> salt, std::uint32_t iterations,
                                      std::size_t length) {
  Bytes out(length);
  PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()),
                    static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                    static_cast<int>(iterations), EVP_sha256(), static_cast<int>(length),
                    out.data());
  return out;
}

void NativeLog::warn(std::string_view message) {
  // The line is kept whether or not it is also printed, so lines() holds warnings and errors
  // together in the order they came.
  lines_.emplace_back(message);
  if (toStderr_) std::cerr << message << '\n';
}

void NativeLog::error(std::string_view message) {
  lines_.emplace_back(message);
  if (toStderr_) std::cerr << message << '\n';
}

}  // namespace tallyhall
