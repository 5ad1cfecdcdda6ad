/*
 * Tests the commands that the pages call on the host: the data file, backup files, opening folders
 * and phone links, and the machine identifier. Each test that touches files builds its own
 * Sandbox, whose context is passed to the commands and whose data folder, recorded openings and
 * platform identifier the test can inspect or change. Results are checked through three helpers
 * that tell a text, a null and an error apart. Exact error texts are compared where the order of
 * the checks matters.
 */
#include "commands/commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sqlite_storage.h"
#include "test_support.h"
#include "vault/persist_snapshot.h"

namespace corvane {
namespace {

using testing::readText;
using testing::Sandbox;
using testing::writeText;

// The ASSERT lines guard the dereferences, but they return from this helper only; the calling test
// carries on after a failure.
void expectText(const CommandResult& result, const std::string& text) {
  ASSERT_FALSE(result.error) << *result.error;
  ASSERT_TRUE(result.value);
  EXPECT_EQ(*result.value, text);
}
// Null means success without a value, so both the error and the value must be absent.
void expectNull(const CommandResult& result) {
  EXPECT_FALSE(result.error) << result.error.value_or("");
  EXPECT_FALSE(result.value);
}
void expectError(const CommandResult& result, const std::string& text) {
  ASSERT_TRUE(result.error);
  EXPECT_EQ(*result.error, text);
}

TEST(DataFile, LoadBeforeAnySaveIsNullAndSaveCreatesTheFolder) {
  Sandbox sandbox;
  expectNull(load_db(sandbox.context));
  // Loading must not create the data folder as a side effect; the first save does that.
  EXPECT_FALSE(std::filesystem::exists(sandbox.dataDir()));

  const std::string snapshot = R"({"version":1,"data":{"tl-theme":"dark","k":"₹ \u0000"}})";
  expectNull(save_db(sandbox.context, snapshot));
  expectText(load_db(sandbox.context), snapshot);
  expectText(get_data_path(sandbox.context), sandbox.dataDir().string());

  // A shorter text shows that the old content is replaced whole; writing over it in place would
  // leave its tail behind.
  expectNull(save_db(sandbox.context, "shorter"));
  expectText(load_db(sandbox.context), "shorter");
  // The replacement leaves no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.dataDir()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(DataFile, ClosingCopiesTheDatabaseWhenThereIsOne) {
  Sandbox sandbox;
  // Without a database the copy reports no problem and creates no data file.
  EXPECT_EQ(save_db_from_database(sandbox.context), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(sandbox.dataDir() / "tallyhall-data.enc"));

  // An empty database leaves the data file it may yet be filled from.
  expectNull(save_db(sandbox.context, "the books"));
  auto opened = tallyhall::SqliteStorage::open(sandbox.dataDir() / tallyhall::kDatabaseFileName);
  // `storage` refers into `opened`, which has to stay alive to the end of the test. std::get
  // throws if opening gave the other alternative, which fails the test.
  auto& storage = *std::get<std::unique_ptr<tallyhall::SqliteStorage>>(opened);
  EXPECT_EQ(save_db_from_database(sandbox.context), std::nullopt);
  expectText(load_db(sandbox.context), "the books");

  // One stored key is enough to make the database the source: the next copy replaces "the books"
  // with a snapshot of the storage.
  ASSERT_EQ(storage.set("tl_pos_products", "stored text"), tallyhall::WriteStatus::Ok);
  EXPECT_EQ(save_db_from_database(sandbox.context), std::nullopt);
  expectText(load_db(sandbox.context), tallyhall::buildPersistSnapshot(storage));
}

TEST(DataFile, InvalidUtf8IsAReadErrorNotData) {
  Sandbox sandbox;
  // The bytes FF and FE never occur in UTF-8. They are written directly to the file, so that only
  // the loading side is tested.
  writeText(sandbox.dataDir() / "tallyhall-data.enc", "{\"a\":\"\xff\xfe\"}");
  EXPECT_TRUE(load_db(sandbox.context).error);
}

TEST(DataFile, AFailedReplacementLeavesNoTemporaryFile) {
  Sandbox sandbox;
  expectNull(save_db(sandbox.context, "previous snapshot"));
  // A folder squatting on the data file's name makes the replacement fail after the
  // temporary file was opened; nothing may be left over beside it.
  const auto file = sandbox.dataDir() / "tallyhall-data.enc";
  // The file has to go first, because a folder cannot be created under a name that a file holds.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  EXPECT_TRUE(save_db(sandbox.context, "next").error);
  // The one entry left is the folder that took the file's name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.dataDir()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(WriteFile, ReplacingKeepsLinksAndPermissions) {
  Sandbox sandbox;
  const auto real = sandbox.root.path() / "real" / "backup.json";
  const auto link = sandbox.root.path() / "linked.json";
  writeText(real, "old");
  std::filesystem::permissions(
      real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(real, link);

  // Writing through the link must change the file it points to; replacing the link itself would
  // leave the real backup with its old text.
  expectNull(write_file(sandbox.context, link.string(), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readText(real), "new");
  EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(WriteFile, FiftyMebibytesIsTheLimitAndTheExtensionIsCheckedFirst) {
  Sandbox sandbox;
  const auto folder = sandbox.root.path() / "new" / "nested";
  // The limit is inclusive: 50 * 1024 * 1024 = 52428800 bytes are accepted, and one byte more is
  // refused. The nested folder does not exist beforehand, so this write also creates it.
  std::string content(kWriteFileLimitBytes, 'x');
  expectNull(write_file(sandbox.context, (folder / "exact.json").string(), content));
  EXPECT_EQ(std::filesystem::file_size(folder / "exact.json"), 52428800u);

  content.push_back('x');
  expectError(write_file(sandbox.context, (folder / "over.json").string(), content),
              "Payload too large (50 MiB limit)");
  EXPECT_FALSE(std::filesystem::exists(folder / "over.json"));
  // The content is still one byte too long, so getting the extension message proves that this
  // check runs before the size check.
  expectError(write_file(sandbox.context, (folder / "over.txt").string(), content),
              "Only .json files are writable via this command");
}

// U+0085 is a control character outside ASCII, stored as the bytes C2 85, so looking for bytes
// below 0x20 would miss it. In "backup.json.bak" only the last extension counts.
TEST(WriteFile, ErrorsInOrderOfTheChecks) {
  Sandbox sandbox;
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {"", "Empty path"},
      {"/tmp/a\u0085.json", "Path contains invalid control characters"},
      {"/tmp/backup.txt", "Only .json files are writable via this command"},
      {"/tmp/backup.json.bak", "Only .json files are writable via this command"},
  };
  for (const auto& c : cases) expectError(write_file(sandbox.context, c.path, "{}"), c.error);
}

TEST(WriteAndReadFile, RoundTripKeepsTheTextAndUpperCaseExtensionsWork) {
  Sandbox sandbox;
  const auto path = (sandbox.root.path() / "Backups" / "tallyhall-backup-2026.JSON").string();
  expectNull(write_file(sandbox.context, path, R"({"format":"tallyhall-backup-v2","n":"₹"})"));
  expectText(read_file(sandbox.context, path), R"({"format":"tallyhall-backup-v2","n":"₹"})");
  expectNull(write_file(sandbox.context, path, "{}"));
  expectText(read_file(sandbox.context, path), "{}");
}

// A backup file carries the books: it and the folders made for it are the owner's alone, even
// where an earlier file was left readable by all.
TEST(WriteFile, BackupFilesAndTheirNewFoldersAreTheOwnersAlone) {
  Sandbox sandbox;
  // Under this mask new files would normally get 0644 and folders 0755, so the stricter modes
  // below must come from the command. The mask belongs to the whole process, hence the old one is
  // put back at the end.
  const mode_t mask = ::umask(022);
  const auto folder = sandbox.root.path() / "Backups" / "daily";
  const auto path = (folder / "tallyhall-backup-2026.json").string();
  expectNull(write_file(sandbox.context, path, "{}"));
  const auto modeOf = [](const std::filesystem::path& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    // The mask 0777 drops the file type bits, leaving modes that compare equal for files and
    // folders.
    return info.st_mode & 0777;
  };
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(folder.parent_path()), 0700u);
  ::chmod(path.c_str(), 0644);
  // The file now stands at 0644, and rewriting it must narrow it to 0600 again. The link test
  // above does not conflict with this, as its file starts with owner-only permissions.
  expectNull(write_file(sandbox.context, path, "{}"));
  EXPECT_EQ(modeOf(path), 0600u);
  ::umask(mask);
}

TEST(ReadFile, MissingIsNullAndRulesApply) {
  Sandbox sandbox;
  // A missing file is null, not an error, so callers can tell it from a refused path.
  expectNull(read_file(sandbox.context, (sandbox.root.path() / "missing.json").string()));
  expectError(read_file(sandbox.context, ""), "Empty path");
  expectError(read_file(sandbox.context, "/tmp/x\n.json"),
              "Path contains invalid control characters");
  // The refusal depends on the name alone and comes before any content is returned.
  expectError(read_file(sandbox.context, "/etc/passwd"),
              "Only .json files are readable via this command");
}

TEST(OpenFolder, CreatesAMissingFolderAndRevealsItsCanonicalPath) {
  Sandbox sandbox;
  const auto folder = sandbox.root.path() / "Backups" / "2026";
  // "Backups" does not exist yet when the path goes through it and back with "..". The folder must
  // still be created, and the opener must receive the resolved path without the detour.
  expectNull(open_folder(sandbox.context,
                         (sandbox.root.path() / "Backups" / ".." / "Backups" / "2026").string()));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(sandbox.opened, std::vector<std::string>{std::filesystem::canonical(folder).string()});
}

TEST(OpenFolder, RefusesFilesAndBadPathsWithoutOpeningAnything) {
  Sandbox sandbox;
  writeText(sandbox.root.path() / "note.json", "{}");
  expectError(open_folder(sandbox.context, (sandbox.root.path() / "note.json").string()),
              "Path is not a directory");
  expectError(open_folder(sandbox.context, ""), "Empty path");
  expectError(open_folder(sandbox.context, "/tmp/a\nb"),
              "Path contains invalid control characters");
  // This has to be checked before the last call, which gets as far as the opener.
  EXPECT_TRUE(sandbox.opened.empty());

  // The folder is valid this time, so the opener's own message must come through unchanged as the
  // command's error.
  sandbox.openerError = "No application is registered";
  expectError(open_folder(sandbox.context, sandbox.root.path().string()),
              "No application is registered");
}

TEST(OpenUrl, OnlyLowerCaseTelWithoutControlCharacters) {
  Sandbox sandbox;
  const struct {
    std::string url;
    std::optional<std::string> error;
  } cases[] = {
      {"tel:+919876543210", std::nullopt},
      {"TEL:+919876543210", "Only tel: URLs are supported"},
      {"Tel:123", "Only tel: URLs are supported"},
      {"https://corvane.example", "Only tel: URLs are supported"},
      {"", "Only tel: URLs are supported"},
      {"tel:+91\t98765", "URL contains invalid characters"},
      {"tel:+91\u008598765", "URL contains invalid characters"},
  };
  for (const auto& c : cases) {
    CommandResult result = open_url(sandbox.context, c.url);
    EXPECT_EQ(result.error, c.error) << c.url;
  }
  // Of all the cases only the first may reach the opener.
  EXPECT_EQ(sandbox.opened, std::vector<std::string>{"tel:+919876543210"});
}

TEST(MachineId, FirstCallFixesTheIdentifierForTheDataDirectory) {
  Sandbox sandbox;
  expectText(get_machine_id(sandbox.context), "4c4c4544-0042-3510-8052-b4c04f4e3132");
  EXPECT_EQ(readText(sandbox.dataDir() / ".device-id"), "4c4c4544-0042-3510-8052-b4c04f4e3132");

  // The stored file wins over the platform's identifier, so the second call still returns the
  // first value.
  sandbox.platformUuid = "00000000-1111-2222-3333-444444444444";  // the machine changed
  expectText(get_machine_id(sandbox.context), "4c4c4544-0042-3510-8052-b4c04f4e3132");
}

TEST(MachineId, StoredTextIsTrimmedButOtherwiseUnchecked) {
  Sandbox sandbox;
  writeText(sandbox.dataDir() / ".device-id", "  Not-A-UUID\n");
  expectText(get_machine_id(sandbox.context), "Not-A-UUID");
  // Trimming applies to the returned text only; the file keeps its spaces and line break.
  EXPECT_EQ(readText(sandbox.dataDir() / ".device-id"), "  Not-A-UUID\n");
}

TEST(MachineId, WhiteSpaceOnlyFileIsReplacedAndFallbackIsUsedWithoutPlatformId) {
  Sandbox sandbox;
  // With no platform identifier and only white space stored, the command has to make up an
  // identifier: 32 lower-case hex digits without dashes.
  sandbox.platformUuid.reset();
  writeText(sandbox.dataDir() / ".device-id", " \n\t ");
  CommandResult first = get_machine_id(sandbox.context);
  ASSERT_TRUE(first.value);
  EXPECT_EQ(first.value->size(), 32u);
  EXPECT_EQ(first.value->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(readText(sandbox.dataDir() / ".device-id"), *first.value);
  // The fallback depends on the time, so getting the same text again shows that it was read back
  // from the file.
  expectText(get_machine_id(sandbox.context), *first.value);
}

// The process id is shifted left by 32 bits, which is eight hex digits: 0x1 lands just above the
// eight digits 00001234 of the time.
TEST(MachineId, FallbackIsTimeXorShiftedProcessIdIn32HexDigits) {
  EXPECT_EQ(fallbackDeviceId(0, 0), std::string(32, '0'));
  EXPECT_EQ(fallbackDeviceId(0x1234, 0x1), "00000000000000000000000100001234");
  // The 128-bit type keeps the bits above 64. 0xabcdef shifted by 96 becomes the leading 00abcdef,
  // and the process id fills bits 32 to 63 next to the time's low ffffffff, giving sixteen f
  // digits.
  unsigned __int128 big = (static_cast<unsigned __int128>(0xabcdefu) << 96) | 0xffffffffu;
  EXPECT_EQ(fallbackDeviceId(big, 0xffffffffu), "00abcdef00000000ffffffffffffffff");
}

}  // namespace
}  // namespace corvane
