/*
 * Connects the core's ports to the functions the page's JavaScript supplies, through thin adapter
 * classes over C imports. Text crosses the boundary as NUL-terminated strings and binary data as a
 * pointer, with a length where the size can vary. Buffers the imports return are copied into C++
 * containers and freed here, so callers never hold JS-allocated memory. pagePorts builds one set
 * of adapters, which tallyhall_invoke hands to the core.
 */
#include "wasm_ports.h"

#include <cstdlib>
#include <string>

#include "json/json.h"
#include "vault/vault_cache.h"

extern "C" {
// A returned pointer must come from the module's own malloc, because the adapters below release it
// with std::free; null means there is no result.
char* th_storage_get(int which, const char* key);
int th_storage_set(int which, const char* key, const char* value);
void th_storage_remove(int which, const char* key);
char* th_storage_keys(int which);
double th_clock_now();
int th_clock_offset(double moment);
void th_random_fill(std::uint8_t* out, std::size_t length);
std::uint8_t* th_cipher_aes(int encrypt, const std::uint8_t* key, const std::uint8_t* iv,
                            const std::uint8_t* data, std::size_t length, std::uint32_t* outLength);
std::uint8_t* th_cipher_gcm(int encrypt, const std::uint8_t* key, const std::uint8_t* nonce,
                            const std::uint8_t* data, std::size_t length, std::uint32_t* outLength);
void th_cipher_digest(int sha256, const std::uint8_t* data, std::size_t length, std::uint8_t* out);
void th_cipher_pbkdf2(const std::uint8_t* password, std::size_t passwordLength,
                      const std::uint8_t* salt, std::size_t saltLength, std::uint32_t iterations,
                      std::uint8_t* out, std::size_t length);
void th_log(int isError, const char* message);
void th_persist();
}

namespace tallyhall::wasm {
namespace {

// Takes ownership of a text the JS side allocated with malloc.
std::optional<std::string> adopt(char* text) {
  // Null stays distinct from an empty text: a missing key gives nullopt, a stored empty string
  // gives "".
  if (text == nullptr) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

// One class serves both stores; the number given at construction goes along with each import call
// and tells the JS side which store is meant.
class PageStorage final : public KeyValueStorage {
 public:
  explicit PageStorage(int which) : which_(which) {}
  std::optional<std::string> get(std::string_view key) const override {
    // A string_view need not end in NUL, so it is copied into a std::string first. The temporary
    // lives until the import has returned, which is long enough for the pointer.
    return adopt(th_storage_get(which_, std::string(key).c_str()));
  }
  WriteStatus set(std::string_view key, std::string_view value) override {
    // The import answers with a number: 0 is stored, 1 is a full store, and any other value counts
    // as a plain failure.
    switch (th_storage_set(which_, std::string(key).c_str(), std::string(value).c_str())) {
      case 0:
        return WriteStatus::Ok;
      case 1:
        return WriteStatus::QuotaExceeded;
      default:
        return WriteStatus::Failed;
    }
  }
  void remove(std::string_view key) override {
    th_storage_remove(which_, std::string(key).c_str());
  }
  std::vector<std::string> keys() const override {
    // The keys arrive as the text of a JSON array. A null, unparsable or non-array answer gives an
    // empty list, and entries that are not strings are skipped, so ["a",1,"b"] yields a and b.
    const auto text = adopt(th_storage_keys(which_));
    const auto parsed = text ? parseJson(*text) : std::nullopt;
    std::vector<std::string> out;
    if (parsed && parsed->is_array()) {
      for (const auto& key : *parsed) {
        if (key.is_string()) out.push_back(key.get<std::string>());
      }
    }
    return out;
  }

 private:
  int which_;
};

class PageClock final : public Clock {
 public:
  double nowMs() const override { return th_clock_now(); }
  // The offset is asked for the given moment rather than for now, since daylight saving can make
  // the two differ.
  int utcOffsetMinutes(double momentMs) const override { return th_clock_offset(momentMs); }
};

class PageRandom final : public Random {
 public:
  void fill(std::span<std::uint8_t> out) override { th_random_fill(out.data(), out.size()); }
};

class PageCipher final : public Cipher {
 public:
  Bytes aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plaintext) override {
    // This return type has no place for a failure, so a wrong key or iv size or a null from the
    // import comes back as empty bytes. Decryption passes the nullopt on instead.
    return aes(true, key, iv, plaintext).value_or(Bytes{});
  }
  std::optional<Bytes> aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> ciphertext) override {
    return aes(false, key, iv, ciphertext);
  }
  Bytes aes256GcmEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                         std::span<const std::uint8_t> plaintext) override {
    return gcm(true, key, nonce, plaintext).value_or(Bytes{});
  }
  std::optional<Bytes> aes256GcmDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> nonce,
                                        std::span<const std::uint8_t> sealed) override {
    return gcm(false, key, nonce, sealed);
  }
  Bytes md5(std::span<const std::uint8_t> data) override { return digest(false, data, 16); }
  Bytes sha256(std::span<const std::uint8_t> data) override { return digest(true, data, 32); }
  Bytes pbkdf2HmacSha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                         std::uint32_t iterations, std::size_t length) override {
    // The buffer gets its full size before the call, because the import writes exactly into memory
    // owned here and returns nothing to free.
    Bytes out(length);
    th_cipher_pbkdf2(password.data(), password.size(), salt.data(), salt.size(), iterations,
                     out.data(), length);
    return out;
  }

 private:
  static std::optional<Bytes> aes(bool encrypt, std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv,
                                  std::span<const std::uint8_t> data) {
    // The import receives key and iv as bare pointers without sizes, so the lengths must be
    // checked here: 32 bytes of key and 16 of iv. Otherwise it could read past the end of a
    // shorter span.
    if (key.size() != 32 || iv.size() != 16) return std::nullopt;
    std::uint32_t length = 0;
    std::uint8_t* out =
        th_cipher_aes(encrypt ? 1 : 0, key.data(), iv.data(), data.data(), data.size(), &length);
    if (out == nullptr) return std::nullopt;
    // The import reports the result's size through length; the bytes are copied before the buffer
    // is freed.
    Bytes result(out, out + length);
    std::free(out);
    return result;
  }
  static std::optional<Bytes> gcm(bool encrypt, std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> nonce,
                                  std::span<const std::uint8_t> data) {
    // Works as aes does, but GCM takes a 12-byte nonce here, so a 16-byte iv is refused before the
    // import is called.
    if (key.size() != 32 || nonce.size() != 12) return std::nullopt;
    std::uint32_t length = 0;
    std::uint8_t* out =
        th_cipher_gcm(encrypt ? 1 : 0, key.data(), nonce.data(), data.data(), data.size(), &length);
    if (out == nullptr) return std::nullopt;
    Bytes result(out, out + length);
    std::free(out);
    return result;
  }
  // The size must match the chosen algorithm, 16 for MD5 and 32 for SHA-256, because the import is
  // not told how much room out has.
  static Bytes digest(bool sha256, std::span<const std::uint8_t> data, std::size_t size) {
    Bytes out(size);
    th_cipher_digest(sha256 ? 1 : 0, data.data(), data.size(), out.data());
    return out;
  }
};

class PageLog final : public Log {
 public:
  void warn(std::string_view message) override { th_log(0, std::string(message).c_str()); }
  void error(std::string_view message) override { th_log(1, std::string(message).c_str()); }
};

class PagePersist final : public PersistRequest {
 public:
  void schedulePersist() override { th_persist(); }
};

}  // namespace

// The adapters are function-local statics, built at the first call and kept afterwards, so each
// call returns the same Ports. ports comes last because it is put together from the objects above
// it.
Ports& pagePorts() {
  static PageStorage storage(0);
  static PageStorage session(1);
  static PageClock clock;
  static PageRandom random;
  static PageCipher cipher;
  static PageLog log;
  static PagePersist persist;
  static VaultCache vault;
  static Ports ports{storage, session, clock, random, cipher, log, persist, vault};
  return ports;
}

}  // namespace tallyhall::wasm
