#include "api/invoke.h"

#include <gtest/gtest.h>

#include "core_version.h"
#include "json/depth.h"
#include "json/json.h"
#include "native_ports.h"
#include "store/admin_session.h"

namespace tallyhall {
namespace {

Json call(std::string_view operation, std::string_view arguments) {
  NativeEnvironment environment;
  Ports ports = environment.ports();
  return *parseJson(invoke(ports, operation, arguments));
}

TEST(Invoke, MalformedCallsGiveAnErrorRecord) {
  const std::pair<const char*, const char*> cases[] = {
      {"noSuchOperation", "{}"}, {"round2", "{not json"},         {"round2", "[1,2]"},
      {"round2", "{}"},          {"round2", R"({"value":"12"})"}, {"", ""},
  };
  for (const auto& [operation, arguments] : cases) {
    const Json result = call(operation, arguments);
    ASSERT_TRUE(result.is_object()) << operation << " " << arguments;
    EXPECT_TRUE(result.contains("error")) << operation << " " << arguments;
  }
}

// A valid value of each kind, and for each kind a value of another one.
Json valueOf(JsonKind kind) {
  switch (kind) {
    case JsonKind::String:
      return "text";
    case JsonKind::Number:
      return 1;
    case JsonKind::Boolean:
      return true;
    case JsonKind::Object:
      return Json::object();
    case JsonKind::Array:
      return Json::array();
  }
  return nullptr;
}

Json otherKindThan(JsonKind kind) {
  return kind == JsonKind::String ? Json(12) : Json("twelve");
}

// Every required parameter with a value of its kind.
Json requiredArguments(const Operation& operation) {
  Json arguments = Json::object();
  for (const Parameter& parameter : operation.parameters) {
    if (parameter.required) arguments[std::string(parameter.name)] = valueOf(parameter.kind);
  }
  return arguments;
}

// Each declared operation refuses, before it runs, a call that leaves out a required
// argument, gives one of another kind or adds one it does not declare, with the same words
// for every operation.
TEST(Invoke, EveryOperationChecksItsArgumentsAgainstItsDeclaration) {
  NativeEnvironment environment;
  Ports ports = environment.ports();
  // The administrator's operations are called within a session, so their arguments are what
  // is checked (without one they are refused first: see admin_rights_test.cpp).
  const std::string owner = openOwnerSession(ports);
  const auto errorOf = [&](const Operation& operation, Json arguments) {
    if (operation.rights != Rights::Anyone) arguments["session"] = owner;
    const Json result = *parseJson(invoke(ports, operation.name, toJsonText(arguments)));
    return result.is_object() && result.size() == 1 && result.contains("error")
               ? result["error"].get<std::string>()
               : "not an {error}: " + toJsonText(result);
  };
  ASSERT_GT(operations().size(), 100u);
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    for (const Parameter& parameter : operation.parameters) {
      const std::string name(parameter.name);
      if (parameter.required) {
        Json missing = requiredArguments(operation);
        missing.erase(name);
        EXPECT_EQ(errorOf(operation, missing), "missing argument '" + name + "'");
        missing[name] = nullptr;
        EXPECT_EQ(errorOf(operation, missing).rfind("argument '" + name + "' must be ", 0), 0u);
      }
      Json mistyped = requiredArguments(operation);
      mistyped[name] = otherKindThan(parameter.kind);
      const std::string kind(kindName(parameter.kind));
      const std::string article = kind == "object" || kind == "array" ? "an " : "a ";
      EXPECT_EQ(errorOf(operation, mistyped), "argument '" + name + "' must be " + article + kind);
    }
    Json unexpected = requiredArguments(operation);
    unexpected["notDeclared"] = 1;
    EXPECT_EQ(errorOf(operation, unexpected), "unexpected argument 'notDeclared'");
  }
  EXPECT_EQ(toJsonText(*parseJson(invoke(ports, "noSuchOperation", "{}"))),
            R"({"error":"unknown operation 'noSuchOperation'"})");
}

TEST(Invoke, OptionalArgumentsMayBeAbsentOrNull) {
  NativeEnvironment environment;
  Ports ports = environment.ports();
  EXPECT_EQ(invoke(ports, "amountInWords", R"({"amount":12})"),
            invoke(ports, "amountInWords", R"({"amount":12,"currencyWord":null})"));
  EXPECT_EQ(invoke(ports, "amountInWords", R"({"amount":12,"currencyWord":"Dollars"})"),
            R"("Dollars Twelve Only")");
}

TEST(Invoke, RecognisesAMalformedCallByItsResult) {
  EXPECT_EQ(malformedCallReason(R"({"error":"missing argument 'x'"})"), "missing argument 'x'");
  for (const char* result : {R"({"error":"x","ok":false})", R"({"ok":false,"reason":"no"})",
                             R"("error")", "null", "{not json"}) {
    EXPECT_EQ(malformedCallReason(result), std::nullopt) << result;
  }
}

TEST(Invoke, RunsAnOperationAndWritesBrowserNumbers) {
  NativeEnvironment environment;
  Ports ports = environment.ports();
  EXPECT_EQ(invoke(ports, "round2", R"({"value":0.125})"), "0.13");
  EXPECT_EQ(invoke(ports, "round2", R"({"value":100.004})"), "100");
  EXPECT_EQ(invoke(ports, "parseLeadingNumber", R"({"text":"abc"})"), "null");
  EXPECT_EQ(invoke(ports, "coreVersion", ""),
            R"({"version":")" + std::string(kCoreVersion) + "\"}");
}

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Values nested as deep as the reader takes, one level deeper, and far deeper, in a call's
// arguments and in a stored value an operation reads: the deeper ones are refused with the
// reason, or fail as unreadable, and never take the process down.
TEST(Invoke, RefusesValuesNestedDeeperThanTheLimit) {
  const struct {
    std::size_t depth;
    bool read;
  } cases[] = {
      {kMaxJsonDepth, true}, {kMaxJsonDepth + 1, false}, {100'000, false}, {1'000'000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    const Json answer = call("validateEntries", R"({"entries":)" + nested(c.depth - 1) + "}");
    EXPECT_EQ(answer.value("error", "") == "arguments are nested deeper than 512 levels", !c.read)
        << answer.dump().substr(0, 200);

    NativeEnvironment environment;
    Ports ports = environment.ports();
    ASSERT_EQ(environment.storage.set("tl_pos_products",
                                      R"([{"name":"Lamp","parts":)" + nested(c.depth - 2) + "}]"),
              WriteStatus::Ok);
    const Json products = parseJson(invoke(ports, "getProducts", "{}")).value_or(Json());
    if (c.read) {
      ASSERT_TRUE(products.is_array()) << products.dump().substr(0, 200);
      EXPECT_EQ(products.size(), 1u);
    } else {
      // Unreadable is not absent: the call fails naming the value, which stays as it was.
      EXPECT_NE(products.value("error", "").find("tl_pos_products"), std::string::npos)
          << products.dump().substr(0, 200);
    }
  }
}

TEST(Json, WritesInInsertionOrderWithBrowserNumbers) {
  Json record;
  record["z"] = 100.0;
  record["a"] = Json::array({1.5, "x\"y", nullptr, true});
  record["name"] = "₹ café";
  EXPECT_EQ(toJsonText(record), R"({"z":100,"a":[1.5,"x\"y",null,true],"name":"₹ café"})");
  EXPECT_FALSE(parseJson("{").has_value());
}

}  // namespace
}  // namespace tallyhall
