#pragma once

// The one object in which the encrypted store keeps what it has read or written, reached
// from the Ports bundle (ports.vault). Whoever builds the Ports owns it, one per storage; it
// must not be shared between two storages. Every entry is checked against the storage at
// each read (the stored text or the storage's version), so another writer is always seen.
//
// Domains that keep a typed copy of their stored values (the books) keep it here too, in a
// slot of their own type, so that it lives and dies with the storage it was read from.
// Single-threaded, like every caller of the core.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "vault/known_values.h"

namespace tallyhall {

// What the vault knows of the data key and of the books' stored format (vault/sealed_books.h).
struct SealedBooks {
  enum class Found {
    Unknown,      // not looked at since the storage last changed
    Empty,        // nothing stored yet: the first sealed value brings the marker
    Sealed,       // every value is sealed under the data key
    OtherKey,     // sealed under another installation's key
    OtherDevice,  // the passphrase format, written under another computer's key
  };
  std::optional<std::vector<std::uint8_t>> key;
  Found found = Found::Unknown;
  std::uint64_t foundAt = 0;  // the storage's version when `found` was settled
  std::string marker;         // the marker's stored text, as it opened
  // Set when old books were converted: once that is committed, the storage should drop the
  // pages that held them in the old format (see transactional_invoke).
  bool converted = false;
};

class VaultCache {
 public:
  KnownValues& known() { return known_; }
  SealedBooks& sealed() { return sealed_; }

  // The slot of type T, made empty (value-initialised) on first use.
  template <typename T>
  T& slot() {
    std::shared_ptr<void>& held = slots_[std::type_index(typeid(T))];
    if (!held) held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
  }

  // Forgets everything read: the next reads go to the storage. The data key stays.
  void clear() {
    known_ = KnownValues();
    slots_.clear();
    sealed_.found = SealedBooks::Found::Unknown;
    sealed_.marker.clear();
  }

 private:
  KnownValues known_;
  SealedBooks sealed_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace tallyhall
