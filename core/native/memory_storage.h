#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ports/ports.h"

namespace tallyhall {

// Storage held in memory, keeping keys in insertion order like the web view does. With a
// quota it refuses, as the web view does, a write that would take the stored keys and
// values past that many characters (counted as a browser counts them, in UTF-16 units).
class MemoryStorage final : public KeyValueStorage {
 public:
  explicit MemoryStorage(std::optional<std::size_t> quotaCharacters = std::nullopt)
      : quota_(quotaCharacters) {}

  std::optional<std::string> get(std::string_view key) const override;
  WriteStatus set(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;
  std::vector<std::string> keys() const override;
  std::uint64_t version() const override { return writes_ + 1; }

  // Characters currently used, in the quota's measure.
  std::size_t usedCharacters() const;
  // Makes every later write fail as a non-quota failure (a broken disk, say).
  void failWrites(bool fail) { failWrites_ = fail; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::optional<std::size_t> quota_;
  bool failWrites_ = false;
  std::uint64_t writes_ = 0;
};

// Length of a UTF-8 text in UTF-16 code units, the unit a browser counts text in.
std::size_t utf16Length(std::string_view utf8);

}  // namespace tallyhall
