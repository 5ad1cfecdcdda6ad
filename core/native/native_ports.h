#pragma once

#include <optional>
#include <string>
#include <vector>

#include "memory_storage.h"
#include "noto_typesetter.h"
#include "ports/ports.h"
#include "vault/vault_cache.h"

namespace tallyhall {

// The real clock, or a fixed moment and offset for tests and `tallyhall --now`.
class NativeClock final : public Clock {
 public:
  NativeClock() = default;
  NativeClock(std::optional<double> fixedNowMs, std::optional<int> fixedOffsetMinutes)
      : fixedNow_(fixedNowMs), fixedOffset_(fixedOffsetMinutes) {}
  double nowMs() const override;
  int utcOffsetMinutes(double momentMs) const override;
  void setNow(double ms) { fixedNow_ = ms; }

 private:
  std::optional<double> fixedNow_;
  std::optional<int> fixedOffset_;
};

class OpenSslRandom final : public Random {
 public:
  void fill(std::span<std::uint8_t> out) override;
};

class OpenSslCipher final : public Cipher {
 public:
  Bytes aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plaintext) override;
  std::optional<Bytes> aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> ciphertext) override;
  Bytes aes256GcmEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                         std::span<const std::uint8_t> plaintext) override;
  std::optional<Bytes> aes256GcmDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> nonce,
                                        std::span<const std::uint8_t> sealed) override;
  Bytes md5(std::span<const std::uint8_t> data) override;
  Bytes sha256(std::span<const std::uint8_t> data) override;
  Bytes pbkdf2HmacSha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                         std::uint32_t iterations, std::size_t length) override;
};

// Writes to standard error, or only keeps the lines (for tests that check what was logged).
class NativeLog final : public Log {
 public:
  explicit NativeLog(bool toStderr = true) : toStderr_(toStderr) {}
  void warn(std::string_view message) override;
  void error(std::string_view message) override;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  bool toStderr_;
  std::vector<std::string> lines_;
};

class CountingPersist final : public PersistRequest {
 public:
  void schedulePersist() override { ++requests; }
  int requests = 0;
};

// A data key kept in memory: for tests, and for tools that bring their own key.
class MemoryKeyStore final : public DataKeyStore {
 public:
  std::variant<std::optional<Bytes>, std::string> load() override { return kept; }
  std::optional<std::string> save(std::span<const std::uint8_t> key) override {
    kept = Bytes(key.begin(), key.end());
    return std::nullopt;
  }
  std::optional<Bytes> kept;
};

// One set of native adapters bundled for the command-line tool and the tests.
struct NativeEnvironment {
  MemoryStorage storage;
  MemoryStorage session;
  NativeClock clock;
  OpenSslRandom random;
  OpenSslCipher cipher;
  NativeLog log{false};
  CountingPersist persist;
  VaultCache vault;
  NotoTypesetter typesetter;

  Ports ports() { return portsOver(storage); }
  // The same environment over another storage (the database, say) and its record lists.
  Ports portsOver(KeyValueStorage& other, RecordLists* lists = nullptr) {
    Ports ports{other, session, clock, random, cipher, log, persist, vault, lists};
    if (typesetter.available()) ports.typesetter = &typesetter;
    return ports;
  }
};

}  // namespace tallyhall
