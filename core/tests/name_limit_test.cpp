/*
 * Sends each naming operation one name of 101 characters and one of 100, and checks that the first
 * is turned down with its exact message and the second is stored. A table pairs an operation with
 * a function that wraps the name in the arguments it expects, and one loop runs both calls through
 * callAsOwner, so administrator-only operations are reached too.
 */
#include <gtest/gtest.h>

#include <string>

#include "native_ports.h"
#include "owner_calls.h"

namespace tallyhall {
namespace {

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Every form that names something refuses a name past the limit, counted in characters as a
// reader counts them: a hundred Devanagari letters (three bytes each) still fit.
TEST(NameLimit, EveryFormRefusesANameTooLongToPrintAndKeepsOneThatFits) {
  // 100 letters make 300 bytes, so a limit that counted bytes would refuse this name.
  const std::string fits = repeated("क", 100);
  const std::string tooLong = repeated("a", 101);
  struct Case {
    const char* what;
    const char* operation;
    // The lambdas capture nothing, which is what lets them convert to this plain function pointer.
    Json (*arguments)(const std::string& name);
    const char* refused;
  };
  const Case cases[] = {
      {"product", "saveCatalogItem",
       [](const std::string& name) {
         return Json{{"kind", "products"}, {"form", {{"name", name}, {"price", "10"}}}};
       },
       "A product's name may have at most 100 characters; this one has 101. Shorten it."},
      {"service", "saveCatalogItem",
       [](const std::string& name) {
         return Json{{"kind", "services"}, {"form", {{"name", name}, {"price", "10"}}}};
       },
       "A service's name may have at most 100 characters; this one has 101. Shorten it."},
      {"customer", "addCustomer",
       [](const std::string& name) {
         return Json{{"name", name}, {"phone", ""}, {"address", ""}};
       },
       "A customer's name may have at most 100 characters; this one has 101. Shorten it."},
      {"group", "addGroup",
       [](const std::string& name) {
         return Json{{"group", {{"name", name}, {"nature", "expense"}}}};
       },
       "A group's name may have at most 100 characters; this one has 101. Shorten it."},
      {"ledger", "addLedger",
       [](const std::string& name) {
         return Json{{"ledger", {{"name", name}, {"group_id", "grp-indirect-exp"}}}};
       },
       "A ledger's name may have at most 100 characters; this one has 101. Shorten it."},
  };
  for (const Case& c : cases) {
    NativeEnvironment env;
    Ports ports = env.ports();
    const Json refused = callAsOwner(ports, c.operation, c.arguments(tooLong));
    // Takes "reason" if the answer has it, else "error", else the whole answer, so a mismatch
    // prints what came back.
    EXPECT_EQ(refused.value("reason", refused.value("error", refused.dump())), c.refused) << c.what;
    const Json kept = callAsOwner(ports, c.operation, c.arguments(fits));
    // Searches for the raw UTF-8 bytes, so dump() must leave them unescaped.
    EXPECT_EQ(kept.dump().find(fits) != std::string::npos, true) << c.what << ": " << kept;
  }
}

}  // namespace
}  // namespace tallyhall
