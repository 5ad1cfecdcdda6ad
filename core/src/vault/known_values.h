#pragma once

// What the store last read or wrote under each key: the stored (encrypted) text, the
// passphrase in force then, and its plaintext, with the parsed value and the value's JSON
// text worked out once when first asked for. The plaintext of a stored text is a pure
// function of that text and the passphrase in force, so a read that finds the very same
// stored text under the same passphrase may take the remembered plaintext instead of
// decrypting and parsing again. Any other writer (another tab, a restore, the page writing
// the storage directly) leaves another text, since every write draws a fresh salt; a new
// device key changes the passphrase. Single-threaded, like every caller of the core.
//
// Comparing the stored text costs a read of it, megabytes for a large catalogue, so where
// the storage tells when it last changed (KeyValueStorage::version) a value seen at the
// storage's current version is taken without reading: nothing can have replaced it, and the
// passphrase comes from the same storage.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "json/json.h"

namespace tallyhall {

using SharedText = std::shared_ptr<const std::string>;
using SharedJson = std::shared_ptr<const Json>;

class KnownValue {
 public:
  // `plainIsJsonText` promises that `plain` is exactly what toJsonText writes for some value,
  // which is then also what it writes for the parsed plaintext.
  KnownValue(std::string passphrase, std::string stored, std::string plain, bool plainIsJsonText);
  // A value written from `parsed`: `jsonText` is toJsonText of it, and `parsed` is settled as
  // a read would give it back (see parsed_form.h).
  KnownValue(std::string passphrase, std::string stored, std::string jsonText, Json parsed);

  bool matches(std::string_view passphrase, std::string_view stored) const {
    return stored_ == stored && passphrase_ == passphrase;
  }

  const SharedText& plain() const { return plain_; }
  // Set when remembered: another number for every value the store remembers, so equal
  // stamps mean the very same stored text.
  std::uint64_t stamp() const { return stamp_; }
  // The parsed plaintext, or nullptr when it is not JSON.
  const SharedJson& parsed();
  // toJsonText of the parsed plaintext, or nullptr when it is not JSON.
  const SharedText& jsonText();
  // The parsed plaintext to change: handed over when nothing else shares it (a later read
  // parses again), copied otherwise; nullopt when it is not JSON.
  std::optional<Json> takeParsed();

 private:
  friend class KnownValues;
  std::uint64_t stamp_ = 0;
  std::uint64_t seenAt_ = 0;  // the storage's version when its text was last seen stored
  std::string passphrase_;
  std::string stored_;
  SharedText plain_;
  bool parseTried_ = false;
  SharedJson parsed_;
  SharedText jsonText_;
};

class KnownValues {
 public:
  // The value remembered for `key` when the storage is still at the version it was last seen
  // at; nullptr otherwise, and always for version 0 (a storage that cannot tell).
  std::shared_ptr<KnownValue> unchangedSince(std::string_view key,
                                             std::uint64_t storageVersion) const;
  // The value remembered for `key`, when it came from exactly this stored text under this
  // passphrase, now seen at `storageVersion`; nullptr otherwise.
  std::shared_ptr<KnownValue> find(std::string_view key, std::string_view passphrase,
                                   std::string_view stored, std::uint64_t storageVersion);
  void remember(std::string_view key, std::shared_ptr<KnownValue> value,
                std::uint64_t storageVersion);
  void forget(std::string_view key);

 private:
  std::unordered_map<std::string, std::shared_ptr<KnownValue>> byKey_;
  std::uint64_t stamps_ = 0;
};

}  // namespace tallyhall
