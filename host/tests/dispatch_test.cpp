/*
 * Runs commands by name through dispatchCommand in a sandboxed context and judges them by the
 * returned CommandResult and by what the sandbox recorded. One test sends requests that must be
 * refused without side effects; the other makes valid calls in sequence, where later reads depend
 * on earlier writes.
 */
#include "commands/dispatch.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace corvane {
namespace {

using nlohmann::json;

TEST(Dispatch, RefusesBeforeRunningAnything) {
  testing::Sandbox sandbox;
  const struct {
    std::string command;
    json arguments;
  } refused[] = {
      {"delete_everything", json::object()},
      {"LOAD_DB", json::object()},
      {"save_db", json::object()},
      {"save_db", {{"data", 42}}},
      {"save_db", {{"data", nullptr}}},
      {"write_file", {{"path", "/tmp/x.json"}}},
      {"open_url", {{"uri", "tel:1"}}},
      {"open_folder", json::array({"/tmp"})},
      {"open_folder", "/tmp"},
  };
  for (const auto& c : refused) {
    CommandResult result = dispatchCommand(sandbox.context, c.command, c.arguments);
    EXPECT_TRUE(result.error) << c.command << " " << c.arguments.dump();
  }
  // Sandbox names this directory without creating it, so finding it here would mean that one of
  // the refused rows had reached the disk.
  EXPECT_FALSE(std::filesystem::exists(sandbox.dataDir()));
  EXPECT_TRUE(sandbox.opened.empty());
}

TEST(Dispatch, RunsEachCommandWithItsNamedArguments) {
  testing::Sandbox sandbox;
  const auto backup = (sandbox.root.path() / "b.json").string();
  // The unrecognised argument "extra" is ignored, not refused.
  EXPECT_FALSE(
      dispatchCommand(sandbox.context, "save_db", {{"data", "snapshot"}, {"extra", 1}}).error);
  // Returns what the call above saved, so the order matters; null arguments are accepted here.
  EXPECT_EQ(dispatchCommand(sandbox.context, "load_db", nullptr).value, "snapshot");
  EXPECT_EQ(dispatchCommand(sandbox.context, "get_data_path", json::object()).value,
            sandbox.dataDir().string());
  EXPECT_EQ(dispatchCommand(sandbox.context, "get_machine_id", nullptr).value,
            sandbox.platformUuid);
  EXPECT_FALSE(
      dispatchCommand(sandbox.context, "write_file", {{"path", backup}, {"content", "{}"}}).error);
  EXPECT_EQ(dispatchCommand(sandbox.context, "read_file", {{"path", backup}}).value, "{}");
  EXPECT_FALSE(
      dispatchCommand(sandbox.context, "open_folder", {{"path", sandbox.root.path().string()}})
          .error);
  EXPECT_FALSE(dispatchCommand(sandbox.context, "open_url", {{"url", "tel:+919876543210"}}).error);
  // open_folder and open_url both go through the context's opener, hence two entries.
  EXPECT_EQ(sandbox.opened.size(), 2u);
}

}  // namespace
}  // namespace corvane
