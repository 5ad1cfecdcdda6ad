#include "store/main_store.h"

#include "store/device_key.h"
#include "store/secure_store.h"

namespace tallyhall {

Json readArray(Ports& ports, std::string_view key) {
  Json stored = readRecord(ports, StoreCopy::Main, key, Json::array());
  if (!stored.is_array()) return Json::array();
  return stored;
}

std::string newId(Ports& ports) { return randomUuidV4(ports.random); }

}  // namespace tallyhall
