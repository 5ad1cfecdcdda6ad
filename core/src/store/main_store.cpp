/*
 * Reads whole arrays from the main copy, choosing by key between the record-list functions and a
 * single stored record. On the single-record path a missing value, or one of another type, comes
 * back as an empty array, so callers can loop over the result without checking it.
 */
#include "store/main_store.h"

#include "vault/device_key.h"
#include "vault/secure_store.h"

namespace tallyhall {

Json readArray(Ports& ports, std::string_view key) {
  if (isRecordListKey(key)) return *readList(ports, StoreCopy::Main, key);
  const SharedJson stored = readSharedRecord(ports, StoreCopy::Main, key);
  return stored && stored->is_array() ? *stored : Json::array();
}

Json readArrayForUpdate(Ports& ports, std::string_view key) {
  if (isRecordListKey(key)) return *readList(ports, StoreCopy::Main, key);
  Json stored = readRecordForUpdate(ports, StoreCopy::Main, key, Json::array());
  return stored.is_array() ? std::move(stored) : Json::array();
}

SharedText readArrayText(Ports& ports, std::string_view key) {
  if (isRecordListKey(key)) return readListText(ports, StoreCopy::Main, key);
  SharedText text = readRecordText(ports, StoreCopy::Main, key);
  // Only an array's JSON text starts with a bracket.
  if (text && text->starts_with('[')) return text;
  // Built once and shared by later misses, so an absent key costs no new text.
  static const SharedText empty = std::make_shared<const std::string>("[]");
  return empty;
}

std::string newId(Ports& ports) {
  return randomUuidV4(ports.random);
}

}  // namespace tallyhall
