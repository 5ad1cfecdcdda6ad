/*
 * Pins down three path rules: which names count as JSON files, which characters a path may hold,
 * and where the data directory lies. The first two are tables of inputs with expected results. The
 * last walks one sandbox through a series of executable locations and folder permissions, so its
 * steps depend on the state left by those before them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "commands/paths.h"
#include "test_support.h"

namespace corvane {
namespace {

TEST(JsonFileName, FinalExtensionMustBeJsonInAnyCase) {
  // Only the last path component counts, so "dir.json/backup" fails, while the trailing slash of
  // "dir.json/" is disregarded. A bare ".json" fails because nothing stands before the extension.
  const struct {
    const char* path;
    bool passes;
  } cases[] = {
      {"backup.json", true},      {"/tmp/backup.JSON", true}, {"C:/x/backup.Json", true},
      {"a.b.json", true},         {"dir.json/", true},        {"backup.json.bak", false},
      {"backup", false},          {".json", false},           {"/home/u/.json", false},
      {"backup.", false},         {"backup.txt", false},      {"backup.jsonx", false},
      {"dir.json/backup", false}, {"backup.js", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isJsonFileName(c.path), c.passes) << c.path;
}

TEST(PathChars, EmptyAndControlCharactersAreRefused) {
  // An empty optional means the text is accepted. The explicit length 13 (6 + 1 + 6) keeps the
  // embedded NUL, which would otherwise end the string. The \x7f literal is split because the
  // following "b" would be read as another hex digit. Only characters are judged here, so "../"
  // passes.
  const struct {
    std::string text;
    std::optional<std::string> error;
  } cases[] = {
      {"", "Empty path"},
      {"/tmp/a\nb.json", "Path contains invalid control characters"},
      {"/tmp/a\tb.json", "Path contains invalid control characters"},
      {std::string("/tmp/a\0b.json", 13), "Path contains invalid control characters"},
      {"/tmp/a\x7f"
       "b.json",
       "Path contains invalid control characters"},
      {"/tmp/a\u0085b.json", "Path contains invalid control characters"},  // NEXT LINE
      {"/tmp/a\u009fb.json", "Path contains invalid control characters"},
      {"/tmp/a\u00a0b.json", std::nullopt},  // no-break space is ordinary text
      {"../Backups/न ई.json", std::nullopt},
      {"relative name with spaces.json", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(validate_path_chars(c.text), c.error) << c.text;
}

TEST(AppDir, DataFolderNextToTheExecutableWhereWritableElseTheUsersOne) {
  testing::Sandbox sandbox;
  const std::filesystem::path usersData = *sandbox.context.appDataDir / "data";
  // The sandbox has not created bin, yet the folder beside the executable is still chosen.
  EXPECT_EQ(std::get<std::filesystem::path>(get_app_dir(sandbox.context)), sandbox.dataDir());

  // An installed window, even where its owner could write beside it, as root can.
  const std::filesystem::path installed = sandbox.root.path() / "usr" / "lib" / "tallyhall";
  std::filesystem::create_directories(installed);
  sandbox.context.executable = installed / "corvane";
  EXPECT_EQ(std::get<std::filesystem::path>(get_app_dir(sandbox.context)), usersData);

  // A copy in a folder this user cannot write to (root writes anywhere, so only for others).
  const std::filesystem::path readOnly = sandbox.root.path() / "opt" / "corvane";
  std::filesystem::create_directories(readOnly);
  // permissions() replaces the whole mode by default, so this takes write access away from
  // everyone.
  std::filesystem::permissions(
      readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  sandbox.context.executable = readOnly / "corvane";
  if (::geteuid() != 0) {
    EXPECT_EQ(std::get<std::filesystem::path>(get_app_dir(sandbox.context)), usersData);
  }
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(readOnly / "data");  // writable again: the copy's own
  EXPECT_EQ(std::get<std::filesystem::path>(get_app_dir(sandbox.context)), readOnly / "data");
  // A copy's books that cannot be written stay its books: the window says why, where moving to
  // another folder would open empty books.
  std::filesystem::permissions(
      readOnly / "data", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Folder and data are now both unwritable. Unlike the earlier read-only case, data already
  // exists, and that alone keeps the answer here instead of at the user's folder.
  std::filesystem::permissions(
      readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(std::get<std::filesystem::path>(get_app_dir(sandbox.context)), readOnly / "data");
  // Without write access restored, the sandbox's cleanup could not empty this folder, and its
  // destructor ignores removal errors.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
  std::filesystem::permissions(readOnly / "data", std::filesystem::perms::owner_all);

  sandbox.context.executable.reset();
  EXPECT_EQ(std::get<std::filesystem::path>(get_app_dir(sandbox.context)), usersData);

  sandbox.context.executable = "corvane";  // no parent folder
  EXPECT_EQ(std::get<std::filesystem::path>(get_app_dir(sandbox.context)), usersData);

  // The executable still has no parent folder, so no candidate is left and the variant holds a
  // message instead of a path.
  sandbox.context.appDataDir.reset();
  EXPECT_TRUE(std::holds_alternative<std::string>(get_app_dir(sandbox.context)));
}

}  // namespace
}  // namespace corvane
