#include <gtest/gtest.h>

#include "api/invoke.h"
#include "json/json.h"
#include "native_ports.h"

namespace tallyhall {
namespace {

Json call(std::string_view operation, std::string_view arguments) {
  NativeEnvironment environment;
  Ports ports = environment.ports();
  return *parseJson(invoke(ports, operation, arguments));
}

TEST(Invoke, MalformedCallsGiveAnErrorRecord) {
  const std::pair<const char*, const char*> cases[] = {
      {"noSuchOperation", "{}"},
      {"round2", "{not json"},
      {"round2", "[1,2]"},
      {"round2", "{}"},
      {"round2", R"({"value":"12"})"},
      {"", ""},
  };
  for (const auto& [operation, arguments] : cases) {
    const Json result = call(operation, arguments);
    ASSERT_TRUE(result.is_object()) << operation << " " << arguments;
    EXPECT_TRUE(result.contains("error")) << operation << " " << arguments;
  }
}

TEST(Invoke, RunsAnOperationAndWritesBrowserNumbers) {
  NativeEnvironment environment;
  Ports ports = environment.ports();
  EXPECT_EQ(invoke(ports, "round2", R"({"value":0.125})"), "0.13");
  EXPECT_EQ(invoke(ports, "round2", R"({"value":100.004})"), "100");
  EXPECT_EQ(invoke(ports, "parseLeadingNumber", R"({"text":"abc"})"), "null");
  EXPECT_EQ(invoke(ports, "coreVersion", ""), R"({"version":"1.1.0"})");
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
