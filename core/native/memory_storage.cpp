/*
 * Stores key and value texts in a vector of pairs, searched from the front, so insertion order is
 * kept at the price of linear lookups. set() measures sizes with utf16Length() when a quota
 * applies.
 */
#include "memory_storage.h"

#include <algorithm>

namespace tallyhall {

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length, and only four-byte characters need two UTF-16
    // units: "é" is two bytes and one unit, an emoji such as U+1F600 four bytes and two units. The
    // text is taken to be well-formed UTF-8.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

std::optional<std::string> MemoryStorage::get(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return v;
  }
  return std::nullopt;
}

WriteStatus MemoryStorage::set(std::string_view key, std::string_view value) {
  if (failWrites_) return WriteStatus::Failed;
  ++writes_;
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const auto& entry) { return entry.first == key; });
  if (quota_) {
    std::size_t used = usedCharacters();
    // The entry being replaced is taken off first. With a quota of 10 and "ab" holding 4
    // characters, 8 new ones give 0 + 2 + 8 = 10, which still fits.
    if (found != entries_.end()) used -= utf16Length(found->first) + utf16Length(found->second);
    if (used + utf16Length(key) + utf16Length(value) > *quota_) return WriteStatus::QuotaExceeded;
  }
  if (found != entries_.end()) {
    found->second = std::string(value);
  } else {
    entries_.emplace_back(std::string(key), std::string(value));
  }
  return WriteStatus::Ok;
}

void MemoryStorage::remove(std::string_view key) {
  ++writes_;
  std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; });
}

std::vector<std::string> MemoryStorage::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) out.push_back(entry.first);
  return out;
}

std::size_t MemoryStorage::usedCharacters() const {
  std::size_t used = 0;
  for (const auto& [k, v] : entries_) used += utf16Length(k) + utf16Length(v);
  return used;
}

}  // namespace tallyhall
