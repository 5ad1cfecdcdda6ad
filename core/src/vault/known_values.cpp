/*
 * Keeps one decrypted value per storage key and derives its parsed form and JSON text on first
 * request. remember and a successful find both note the storage version in seenAt_, which lets
 * unchangedSince answer at that version without the stored text. Values are shared, so a caller's
 * pointer stays usable after forget or a newer remember drops the entry.
 */
#include "vault/known_values.h"

namespace tallyhall {

KnownValue::KnownValue(std::string passphrase, std::string stored, std::string plain,
                       bool plainIsJsonText)
    : passphrase_(std::move(passphrase)),
      stored_(std::move(stored)),
      plain_(std::make_shared<const std::string>(std::move(plain))) {
  if (plainIsJsonText) jsonText_ = plain_;
}

KnownValue::KnownValue(std::string passphrase, std::string stored, std::string jsonText,
                       Json parsed)
    : KnownValue(std::move(passphrase), std::move(stored), std::move(jsonText), true) {
  parseTried_ = true;
  parsed_ = std::make_shared<Json>(std::move(parsed));
}

// Parsed values are made as mutable objects and only shared as const, so takeParsed may move
// one out once it is the only holder.
const SharedJson& KnownValue::parsed() {
  if (!parseTried_) {
    // Set before parsing, so that plaintext which is not JSON is tried once and not again at every
    // call.
    parseTried_ = true;
    if (std::optional<Json> value = parseJson(*plain_)) {
      parsed_ = std::make_shared<Json>(std::move(*value));
    }
  }
  return parsed_;
}

std::optional<Json> KnownValue::takeParsed() {
  if (!parsed()) return std::nullopt;
  // Another holder still reads this object, and moving out of it would empty the value under that
  // reader, so it gets copied.
  if (parsed_.use_count() > 1) return *parsed_;
  Json taken = std::move(const_cast<Json&>(*parsed_));
  parsed_.reset();
  // Without clearing the flag the next parsed() would return nullptr, as if the plaintext were not
  // JSON. jsonText_ may stay, since it depends on the plaintext alone.
  parseTried_ = false;
  return taken;
}

const SharedText& KnownValue::jsonText() {
  if (!jsonText_ && parsed()) {
    std::string text = toJsonText(*parsed_);
    // Text written as this system writes it is shared instead of held twice.
    jsonText_ = text == *plain_ ? plain_ : std::make_shared<const std::string>(std::move(text));
  }
  return jsonText_;
}

std::shared_ptr<KnownValue> KnownValues::unchangedSince(std::string_view key,
                                                        std::uint64_t storageVersion) const {
  if (storageVersion == 0) return nullptr;
  const auto found = byKey_.find(std::string(key));
  if (found == byKey_.end() || found->second->seenAt_ != storageVersion) return nullptr;
  return found->second;
}

std::shared_ptr<KnownValue> KnownValues::find(std::string_view key, std::string_view passphrase,
                                              std::string_view stored,
                                              std::uint64_t storageVersion) {
  const auto found = byKey_.find(std::string(key));
  if (found == byKey_.end() || !found->second->matches(passphrase, stored)) return nullptr;
  found->second->seenAt_ = storageVersion;
  return found->second;
}

void KnownValues::remember(std::string_view key, std::shared_ptr<KnownValue> value,
                           std::uint64_t storageVersion) {
  // Counting up first makes the first stamp 1, so 0 marks a value not yet remembered. Both fields
  // are set before the pointer is moved into the map.
  value->stamp_ = ++stamps_;
  value->seenAt_ = storageVersion;
  byKey_.insert_or_assign(std::string(key), std::move(value));
}

void KnownValues::forget(std::string_view key) {
  byKey_.erase(std::string(key));
}

}  // namespace tallyhall
