#pragma once

// The one object in which the encrypted store keeps what it has read or written, reached
// from the Ports bundle (ports.vault). Whoever builds the Ports owns it, one per storage; it
// must not be shared between two storages. Every entry is checked against the storage at
// each read (the stored text or the storage's version), so another writer is always seen.
//
// Domains that keep a typed copy of their stored values (the books) keep it here too, in a
// slot of their own type, so that it lives and dies with the storage it was read from.
// Single-threaded, like every caller of the core.

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "vault/known_values.h"

namespace tallyhall {

class VaultCache {
 public:
  KnownValues& known() { return known_; }

  // The slot of type T, made empty (value-initialised) on first use.
  template <typename T>
  T& slot() {
    std::shared_ptr<void>& held = slots_[std::type_index(typeid(T))];
    if (!held) held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
  }

  // Forgets everything: the next reads go to the storage.
  void clear() {
    known_ = KnownValues();
    slots_.clear();
  }

 private:
  KnownValues known_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace tallyhall
