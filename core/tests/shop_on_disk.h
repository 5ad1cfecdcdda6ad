#pragma once

// A shop whose books are a database on disk, called the way the window calls the core: each
// operation one transaction.

#include <string>

#include "json/json.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "records/moments.h"
#include "sqlite_storage.h"
#include "transactional_invoke.h"
#include "vault/persist_snapshot.h"

namespace tallyhall {

// A shop with one product, rung up through the same calls the sales screen makes.
struct ShopOnDisk {
  explicit ShopOnDisk(SqliteStorage& storage) : storage(storage) {
    env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
  }
  std::string call(const std::string& operation, const Json& args = Json::object()) {
    return invokeInTransaction(storage, ports, operation,
                               toJsonText(asOwner(ports, operation, args)));
  }
  Json answer(const std::string& operation, const Json& args = Json::object()) {
    return parseJson(call(operation, args)).value_or(Json());
  }
  // Everything the books hold, each list as the core reads it.
  std::string books() {
    return buildPersistSnapshot(storage) + call("getTransactions") + call("getVouchers") +
           call("getBookings");
  }
  SqliteStorage& storage;
  NativeEnvironment env;
  Ports ports = env.portsOver(storage, &storage.lists());
};

inline Json cartOf(const Json& product) {
  Json line = product;
  line["kind"] = "product";
  line["quantity"] = 1;
  return {{"cart",
           {{"lines", Json::array({line})},
            {"customer", {{"name", "Asha"}, {"phone", "9876543210"}}}}}};
}

}  // namespace tallyhall
