// The administrator's rights as a page meets them, through `invoke`: which operations need a
// signed-in session, what a page learns of the credentials, and how sign-in attempts slow
// down after wrong passwords.

#include <gtest/gtest.h>

#include "api/invoke.h"
#include "api/whole_or_nothing.h"
#include "native_ports.h"
#include "records/moments.h"
#include "store/admin_session.h"

namespace tallyhall {
namespace {

constexpr const char* kOwnPassword = "chai-time-42";

struct Shop {
  Shop() { env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330); }

  Json call(std::string_view operation, const Json& arguments = Json::object()) {
    // As the pages' storage runs it: what a refused call wrote is put back.
    return *parseJson(invokeWholeOrNothing(ports, operation, toJsonText(arguments)));
  }
  // Signs in and answers the session, with the factory password replaced first when asked.
  std::string signIn(const char* password = "6392") {
    const Json answer = call("verifyAdminLogin", {{"username", "admin"}, {"password", password}});
    return answer.value("session", std::string());
  }
  std::string signInAsOwner() {
    const std::string factory = signIn();
    EXPECT_EQ(call("saveAdminCredentials",
                   {{"record", {{"username", "admin"}, {"password", kOwnPassword}}},
                    {"session", factory}}),
              Json::object());
    return signIn(kOwnPassword);
  }
  void advance(double ms) { env.clock.setNow(env.clock.nowMs() + ms); }

  NativeEnvironment env;
  Ports ports = env.ports();
};

// What changes credentials, settings, backups, restores, the chart or the whole books.
const char* const kAdministratorOperations[] = {
    "saveAppSettings",
    "saveReceiptConfig",
    "saveInvoiceConfig",
    "saveTaxSettings",
    "saveAccountingSettings",
    "saveChannelConfig",
    "createLocalBackup",
    "listLocalBackups",
    "restoreLocalBackup",
    "deleteLocalBackup",
    "buildBackupFile",
    "exportShopKey",
    "setBackupPassphrase",
    "planBackupFile",
    "restoreBackupFile",
    "saveGroups",
    "addGroup",
    "updateGroup",
    "deleteGroup",
    "saveLedgers",
    "addLedger",
    "updateLedger",
    "deleteLedger",
    "saveVouchers",
    "resetChartOfAccounts",
    "clearAllAccounting",
    "closeFinancialYear",
    "reopenLastFinancialYear",
};
// Changing the factory password itself, which a session opened with it may do.
const char* const kSignedInOperations[] = {"saveAdminCredentials", "getAdminCredentials"};

TEST(AdminRights, EachProtectedOperationIsRefusedWithoutAValidSession) {
  Shop shop;
  const std::string before = toJsonText(shop.call("buildPersistSnapshot"));
  const std::string factory = shop.signIn();
  ASSERT_FALSE(factory.empty());
  const Json missing{{"error", sessionRefusal(SessionCheck::Missing)}};
  const Json factoryRefusal{{"error", sessionRefusal(SessionCheck::FactoryPassword)}};
  struct Caller {
    const char* who;
    Json session;  // null: no session member at all
    const Json& administratorAnswer;
    bool signedInRefused;
  };
  for (const Caller& caller : std::vector<Caller>{
           {"no session", Json(), missing, true},
           {"a made-up token", "bm90IGEgdG9rZW4=", missing, true},
           {"a token of the wrong kind", 42, missing, true},
           {"the factory password's session", factory, factoryRefusal, false},
       }) {
    SCOPED_TRACE(caller.who);
    const auto arguments = [&caller] {
      Json arguments = Json::object();
      if (!caller.session.is_null()) arguments["session"] = caller.session;
      return arguments;
    };
    for (const char* name : kAdministratorOperations) {
      EXPECT_EQ(shop.call(name, arguments()), caller.administratorAnswer) << name;
    }
    for (const char* name : kSignedInOperations) {
      const Json answer = shop.call(name, arguments());
      if (caller.signedInRefused) {
        EXPECT_EQ(answer, missing) << name;
      } else {  // let through to its own argument checks
        EXPECT_NE(answer, missing) << name;
        EXPECT_NE(answer, factoryRefusal) << name;
      }
    }
  }
  // Nothing of the books was touched by the refused calls.
  EXPECT_EQ(toJsonText(shop.call("buildPersistSnapshot")), before);

  // The sales screen's reads and a sale stay open to every page.
  for (const char* name :
       {"getAppSettings", "getReceiptConfig", "getInvoiceConfig", "getTaxSettings", "getProducts",
        "getServices", "getCustomers", "isDefaultAdminCredentials", "firstSignInHint"}) {
    EXPECT_FALSE(shop.call(name).contains("error")) << name;
  }
}

TEST(AdminRights, TheOwnersSessionMayDoWhatTheFactorySessionMayNot) {
  Shop shop;
  const std::string factory = shop.signIn();
  const Json fields{{"fields", {{"business_name", "Chai Point"}}}};
  Json attempt = fields;
  attempt["session"] = factory;
  EXPECT_TRUE(shop.call("saveAppSettings", attempt).contains("error"));

  // Replacing the factory password lets the same session through.
  EXPECT_EQ(shop.call("saveAdminCredentials",
                      {{"record", {{"username", "admin"}, {"password", kOwnPassword}}},
                       {"session", factory}}),
            Json::object());
  EXPECT_EQ(shop.call("saveAppSettings", attempt)["business_name"], "Chai Point");

  // Signing out ends it.
  EXPECT_EQ(shop.call("adminLogout", {{"session", factory}}), Json::object());
  EXPECT_EQ(shop.call("saveAppSettings", attempt),
            Json({{"error", sessionRefusal(SessionCheck::Missing)}}));
  EXPECT_EQ(shop.call("isAdminSessionActive", {{"session", factory}}), false);
}

TEST(AdminRights, APlantedRememberTokenOpensNothing) {
  // What an older version stored for "stay logged in", planted in plain text as a crafted
  // data file would bring it, with the window's old signed-in flag beside it.
  Shop shop;
  shop.env.storage.set("tl_admin_token", R"({"expires":9999999999999})");
  shop.env.session.set("tl_admin_session", "1");
  EXPECT_EQ(shop.call("isAdminSessionActive"), false);
  EXPECT_EQ(shop.call("isAdminSessionActive", {{"session", R"({"expires":9999999999999})"}}),
            false);
  EXPECT_TRUE(shop.call("saveAdminCredentials",
                        {{"record", {{"username", "mallory"}, {"password", "taken-over"}}}})
                  .contains("error"));
  EXPECT_FALSE(shop.call("verifyAdminLogin", {{"username", "mallory"}, {"password", "taken-over"}})
                   .value("signedIn", true));
}

TEST(AdminRights, ThePasswordsHashNeverReachesAPage) {
  Shop shop;
  const std::string session = shop.signInAsOwner();
  const Json credentials = shop.call("getAdminCredentials", {{"session", session}});
  EXPECT_EQ(credentials, Json({{"username", "admin"}}));
}

TEST(AdminRights, TheCoreHoldsThePasswordRules) {
  Shop shop;
  const std::string factory = shop.signIn();
  struct Change {
    const char* username;
    const char* password;
    const char* currentPassword;  // nullptr: not given
    const char* refusal;          // nullptr: accepted
  };
  const std::string longName(65, 'a');
  const auto change = [&](const Change& c) {
    Json arguments{{"record", {{"username", c.username}, {"password", c.password}}},
                   {"session", factory}};
    if (c.currentPassword) arguments["currentPassword"] = c.currentPassword;
    return shop.call("saveAdminCredentials", arguments);
  };
  for (const Change& c : std::vector<Change>{
           {"  ", "secret1", nullptr, "Username cannot be empty"},
           {"owner", "short", nullptr, "Password must be at least 6 characters"},
           {"owner", "6392", nullptr, "Password must be at least 6 characters"},
           {"owner", "₹₹₹₹₹", nullptr, "Password must be at least 6 characters"},
           {longName.c_str(), "secret1", nullptr,
            "The user name is too long: use at most 64 characters."},
           // The factory password needs no confirming; the owner's own does.
           {" owner ", "secret1", nullptr, nullptr},
           {"owner", "secret22", nullptr, "Current password is incorrect"},
           {"owner", "secret22", "secret2", "Current password is incorrect"},
           {"owner", "secret22", "secret1", nullptr},
       }) {
    SCOPED_TRACE(std::string(c.username) + "/" + c.password);
    const Json answer = change(c);
    if (c.refusal) {
      EXPECT_EQ(answer, Json({{"ok", false}, {"reason", c.refusal}}));
    } else {
      EXPECT_EQ(answer, Json::object());
    }
  }
  EXPECT_TRUE(shop.call("verifyAdminLogin", {{"username", "owner"}, {"password", "secret22"}})
                  .value("signedIn", false));
}

// The form states the minimum the core holds a password to: one character less is refused
// with the same figure, the minimum itself is taken.
TEST(AdminRights, TheFormsPasswordMinimumIsTheCores) {
  Shop shop;
  const std::string factory = shop.signIn();
  const Json shortest = shop.call("adminPasswordRules")["shortest"];
  ASSERT_TRUE(shortest.is_number_unsigned());
  const std::size_t length = shortest.get<std::size_t>();
  const auto change = [&](std::size_t characters) {
    return shop.call(
        "saveAdminCredentials",
        {{"record", {{"username", "owner"}, {"password", std::string(characters, 'k')}}},
         {"session", factory}});
  };
  EXPECT_EQ(
      change(length - 1),
      Json({{"ok", false},
            {"reason", "Password must be at least " + std::to_string(length) + " characters"}}));
  EXPECT_EQ(change(length), Json::object());
}

TEST(AdminRights, WrongPasswordsSlowTheNextAttemptsEvenAcrossARestart) {
  Shop shop;
  const Json wrong{{"username", "admin"}, {"password", "guess"}};
  // Nineteen wrong passwords, each tried as soon as it may be.
  for (int attempt = 1; attempt < 20; ++attempt) {
    Json answer = shop.call("verifyAdminLogin", wrong);
    if (answer.contains("waitSeconds")) {
      shop.advance(answer["waitSeconds"].get<double>() * 1000);
      answer = shop.call("verifyAdminLogin", wrong);
    }
    ASSERT_EQ(answer["reason"], "Invalid username or password") << attempt;
  }
  // The twentieth waits, the right password too, and a restart (a new window over the same
  // books: nothing of the old one's memory) changes nothing.
  const Json right{{"username", "admin"}, {"password", "6392"}};
  Shop restarted;
  restarted.env.storage = shop.env.storage;
  restarted.env.clock = shop.env.clock;
  for (Shop* window : {&shop, &restarted}) {
    for (const Json& attempt : {wrong, right}) {
      const Json answer = window->call("verifyAdminLogin", attempt);
      EXPECT_EQ(answer["signedIn"], false);
      EXPECT_EQ(answer["waitSeconds"], 900);
      EXPECT_EQ(answer["reason"], "Too many wrong passwords. Wait 15 minutes, then try again.");
    }
  }
  restarted.advance(15 * 60'000);
  EXPECT_EQ(restarted.call("verifyAdminLogin", right)["signedIn"], true);
  // A right password starts the count afresh.
  EXPECT_EQ(restarted.call("verifyAdminLogin", wrong)["reason"], "Invalid username or password");
  EXPECT_FALSE(restarted.call("verifyAdminLogin", wrong).contains("waitSeconds"));
}

}  // namespace
}  // namespace tallyhall
