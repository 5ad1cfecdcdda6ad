/*
 * Checks how existing data and device id files are brought into the data directory beside the
 * executable. The tests plant files in the sandbox's folders, run the migration and read the
 * target back, covering which source wins, what stays untouched and when the directory must not
 * appear at all.
 */
#include <gtest/gtest.h>

#include "commands/commands.h"
#include "test_support.h"

namespace corvane {
namespace {

using testing::readText;
using testing::Sandbox;
using testing::writeText;

// Both optional folders can be dereferenced because Sandbox's constructor fills them. None of the
// three paths exists on disk until something writes there.
struct Locations {
  Sandbox sandbox;
  std::filesystem::path appData() const { return *sandbox.context.appDataDir; }
  std::filesystem::path documents() const { return *sandbox.context.documentsDir / "Tallyhall"; }
  std::filesystem::path target() const { return sandbox.dataDir(); }
};

TEST(Migration, ApplicationDataFolderWinsAndSourcesStay) {
  Locations at;
  writeText(at.appData() / "tallyhall-data.enc", "from app data");
  writeText(at.documents() / "tallyhall-data.enc", "from documents");
  writeText(at.documents() / ".device-id", "id-from-documents");

  migrate_if_needed(at.sandbox.context);

  // The choice is made per file: application data holds no .device-id, so the id comes from
  // documents while the data file does not.
  EXPECT_EQ(readText(at.target() / "tallyhall-data.enc"), "from app data");
  EXPECT_EQ(readText(at.target() / ".device-id"), "id-from-documents");
  EXPECT_EQ(readText(at.appData() / "tallyhall-data.enc"), "from app data");
  EXPECT_EQ(readText(at.documents() / "tallyhall-data.enc"), "from documents");
}

TEST(Migration, NothingInTheDataDirectoryIsOverwritten) {
  Locations at;
  writeText(at.target() / "tallyhall-data.enc", "current");
  writeText(at.target() / ".device-id", "current-id");
  writeText(at.appData() / "tallyhall-data.enc", "older");
  writeText(at.appData() / ".device-id", "older-id");

  migrate_if_needed(at.sandbox.context);

  EXPECT_EQ(readText(at.target() / "tallyhall-data.enc"), "current");
  EXPECT_EQ(readText(at.target() / ".device-id"), "current-id");
}

TEST(Migration, DeviceIdAloneDoesNotCreateTheDataDirectory) {
  Locations at;
  writeText(at.appData() / ".device-id", "lonely-id");
  migrate_if_needed(at.sandbox.context);
  EXPECT_FALSE(std::filesystem::exists(at.target()));
}

TEST(Migration, NoSourcesLeaveNoTraceAndSameFolderIsSkipped) {
  Locations at;
  migrate_if_needed(at.sandbox.context);
  EXPECT_FALSE(std::filesystem::exists(at.target()));
  writeText(at.target() / "tallyhall-data.enc", "self");
  // Source and target are the same folder here, and the file must keep its text.
  try_migrate_from(at.target(), at.target());
  EXPECT_EQ(readText(at.target() / "tallyhall-data.enc"), "self");
}

TEST(Migration, LoadSeesTheMigratedFile) {
  Locations at;
  writeText(at.documents() / "tallyhall-data.enc", R"({"version":1})");
  migrate_if_needed(at.sandbox.context);
  CommandResult loaded = load_db(at.sandbox.context);
  // ASSERT leaves the test on failure, so an empty optional is not dereferenced on the next line.
  ASSERT_TRUE(loaded.value);
  EXPECT_EQ(*loaded.value, R"({"version":1})");
}

}  // namespace
}  // namespace corvane
