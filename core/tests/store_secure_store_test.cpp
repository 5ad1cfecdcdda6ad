/*
 * Exercises the encrypted store over in-memory storage: round trips, plain or damaged values,
 * making room when storage is full, and the device passphrase behind it. A typical test builds its
 * own NativeEnvironment, takes Ports from it, and either writes through secureSet or plants raw
 * text in env.storage to bypass encryption. It then compares what secureGet returns with the raw
 * stored text, the log lines and the count of persist requests. The passphrase follows the
 * identifier kept under kDeviceKey, so whether resolveDeviceId runs before or after a write
 * decides which passphrase encrypts that value. One test also needs the openssl command.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "encoding/base64.h"
#include "installation/installation_settings.h"
#include "native_ports.h"
#include "vault/device_key.h"
#include "vault/secure_store.h"
#include "vault/stored_value.h"
#include "vault/unreadable_value.h"

namespace tallyhall {
namespace {

// Runs a shell command and returns its standard output.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened gives an empty string, so the caller's comparison fails instead
  // of the test crashing.
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::filesystem::path scratchFile(const std::string& name, const std::string& content) {
  std::filesystem::create_directories(TH_TEST_TMP);
  const auto path = std::filesystem::path(TH_TEST_TMP) / name;
  // The temporary stream closes at the end of this statement, so the content is on disk before a
  // command reads the path.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(EncryptedStore, RoundTripUsesFreshSaltAndTheOpenSslHeader) {
  NativeEnvironment env;
  Ports ports = env.ports();
  ASSERT_EQ(secureSet(ports, StoreCopy::Main, "tl_pos_products", "[{\"name\":\"चाय\"}]"),
            WriteStatus::Ok);
  const std::string first = *env.storage.get("tl_pos_products");
  // Eight header bytes are 64 bits, and ten Base64 characters carry 60 of them. The eleventh
  // character already mixes in salt bits, so the fixed prefix ends here.
  EXPECT_TRUE(first.starts_with("U2FsdGVkX1")) << first;  // Base64 of "Salted__"
  EXPECT_EQ(secureGet(ports, StoreCopy::Main, "tl_pos_products"), "[{\"name\":\"चाय\"}]");
  EXPECT_EQ(secureSet(ports, StoreCopy::Main, "tl_pos_products", "[{\"name\":\"चाय\"}]"),
            WriteStatus::Ok);
  EXPECT_NE(*env.storage.get("tl_pos_products"), first);
  // One request for each of the two writes; the read between them adds none.
  EXPECT_EQ(env.persist.requests, 2);
}

TEST(EncryptedStore, OpenSslReadsOurValuesAndWeReadItsValues) {
  NativeEnvironment env;
  Ports ports = env.ports();
  resolveDeviceId(ports, std::string("3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b"));
  const std::string passphrase = storePassphrase(env.storage);
  // The hyphens are dropped and the first 24 of the remaining 32 characters follow the prefix.
  // With no spaces or shell characters in it, the passphrase can go unquoted into the commands
  // below.
  ASSERT_EQ(passphrase, "TLYWH-4m3p3z2f9g9k7h5o2r512e2u");

  EXPECT_EQ(secureSet(ports, StoreCopy::Main, "tl_tax_settings", "{\"gst\":18}"), WriteStatus::Ok);
  const auto ours = scratchFile("ours.b64", *env.storage.get("tl_tax_settings"));
  // The decrypted text still starts with TL1:, the marker the store puts before the plaintext and
  // strips on reading. That is why the text openssl encrypts below has to carry it too.
  EXPECT_EQ(run("openssl enc -d -aes-256-cbc -md md5 -base64 -A -pass pass:" + passphrase +
                " -in " + ours.string()),
            "TL1:{\"gst\":18}");

  const auto plain = scratchFile("theirs.txt", "TL1:[\"from openssl\"]");
  std::string theirs = run("openssl enc -aes-256-cbc -md md5 -base64 -A -pass pass:" + passphrase +
                           " -in " + plain.string());
  env.storage.set("tl_pos_services", theirs);
  EXPECT_EQ(secureGet(ports, StoreCopy::Main, "tl_pos_services"), "[\"from openssl\"]");
}

TEST(EncryptedStore, FallbackValuesStayReadableAfterTheDeviceKeyIsSet) {
  NativeEnvironment env;
  Ports ports = env.ports();
  EXPECT_EQ(secureSet(ports, StoreCopy::Main, "tl_pos_customers", "[1]"), WriteStatus::Ok);
  // The write above must come first: with no identifier stored yet it used the fallback
  // passphrase. The read below then has to succeed although storePassphrase now gives a different
  // one.
  resolveDeviceId(ports, std::string("abcd-ef"));
  EXPECT_EQ(secureGet(ports, StoreCopy::Main, "tl_pos_customers"), "[1]");
  // Rewritten, it is under the device passphrase and no longer readable with the fallback.
  EXPECT_EQ(secureSet(ports, StoreCopy::Main, "tl_pos_customers", "[2]"), WriteStatus::Ok);
  EXPECT_EQ(decryptWithPassphrase(env.cipher, installation::kFallbackPassphrase,
                                  *env.storage.get("tl_pos_customers")),
            std::nullopt);
  // Shows that the fallback failed above because the passphrase changed, not because the stored
  // value is damaged.
  EXPECT_EQ(decryptWithPassphrase(env.cipher, "TLDEV-abcdef", *env.storage.get("tl_pos_customers")),
            "[2]");
}

TEST(EncryptedStore, ValuesOfAnotherDeviceAreRefusedAndLeftInPlace) {
  NativeEnvironment env;
  Ports ports = env.ports();
  resolveDeviceId(ports, std::string("device-one"));
  EXPECT_EQ(secureSet(ports, StoreCopy::Main, "tl_pos_drafts", "[]"), WriteStatus::Ok);
  const std::string stored = *env.storage.get("tl_pos_drafts");
  // The host's identifier does not re-key books that read under their own...
  resolveDeviceId(ports, std::string("device-two"));
  EXPECT_EQ(secureGet(ports, StoreCopy::Main, "tl_pos_drafts"), "[]");
  // ...and under another key they are refused by name, never taken for absent.
  env.storage.set(kDeviceKey, scrambleDeviceId("device-two"));
  // Caught by hand because the key and the reason are checked as well as the type; ADD_FAILURE
  // covers a read that returns normally.
  try {
    secureGet(ports, StoreCopy::Main, "tl_pos_drafts");
    ADD_FAILURE() << "read as absent";
  } catch (const UnreadableValue& unreadable) {
    EXPECT_EQ(unreadable.key(), "tl_pos_drafts");
    EXPECT_EQ(unreadable.why(), Unreadable::NotDecrypted);
  }
  EXPECT_EQ(env.storage.get("tl_pos_drafts"), stored);
}

// One raw value planted under a key and what a read through the given copy makes of it. When
// refused is set, expected is not looked at. encryptedAfterwards means the stored text was
// replaced by an encryption of the same raw value.
struct RawReadCase {
  const char* name;
  StoreCopy copy;
  std::string raw;
  std::optional<std::string> expected;
  bool encryptedAfterwards;
  bool refused = false;  // stored but unreadable: the read fails and leaves it
};

TEST(EncryptedStore, RawValuesAreUpgradedOrLeftAccordingToTheCopy) {
  const std::vector<RawReadCase> cases = {
      {"plain JSON in the main store", StoreCopy::Main, "[{\"id\":\"p1\"}]", "[{\"id\":\"p1\"}]",
       true},
      {"plain counter in the main store", StoreCopy::Main, "41", "41", true},
      {"plain JSON in the books", StoreCopy::Accounting, "{\"a\":1}", "{\"a\":1}", true},
      {"plain JSON in messaging is not read", StoreCopy::Messaging, "{\"a\":1}", std::nullopt,
       false},
      {"garbage", StoreCopy::Main, "not json, not base64", std::nullopt, false, true},
      {"Base64 of something else", StoreCopy::Main, "U2FsdGVkX19hYmNkZWZnaA==", std::nullopt, false,
       true},
      {"garbage in messaging", StoreCopy::Messaging, "U2Fs", std::nullopt, false, true},
      {"empty value", StoreCopy::Main, "", std::nullopt, false},
  };
  for (const RawReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    NativeEnvironment env;
    Ports ports = env.ports();
    env.storage.set("tl_x", c.raw);
    if (c.refused) {
      EXPECT_THROW(secureGet(ports, c.copy, "tl_x"), UnreadableValue);
    } else {
      EXPECT_EQ(secureGet(ports, c.copy, "tl_x"), c.expected);
    }
    const std::string after = *env.storage.get("tl_x");
    // Checks both directions: a value not marked as upgraded, refused ones included, must still be
    // stored exactly as planted.
    EXPECT_EQ(after != c.raw, c.encryptedAfterwards);
    if (c.encryptedAfterwards) {
      EXPECT_EQ(decryptValue(ports, after), c.raw);
    }
    EXPECT_EQ(env.persist.requests, 0);  // the in-place upgrade asks for no mirror copy
  }
}

TEST(EncryptedStore, PlainValueStaysWhenItsUpgradeDoesNotFit) {
  NativeEnvironment env;
  Ports ports = env.ports();
  env.storage.set("tl_pos_products", "[]");
  // Switched on only after the plain value is planted, since planting goes through the same
  // storage. The read must still return the value when the write of its encrypted form fails.
  env.storage.failWrites(true);
  EXPECT_EQ(secureGet(ports, StoreCopy::Main, "tl_pos_products"), "[]");
  EXPECT_EQ(env.storage.get("tl_pos_products"), "[]");
}

TEST(EncryptedStore, FullStorageEvictsBackupsOldestFirstUntilTheWriteFits) {
  NativeEnvironment env;
  // Ten backups with 23-character keys and 1,000-character values take 10,230 of 10,730, leaving
  // 500. The new entry needs 2,731: 2,000 characters plus the marker, padded to 2,016 bytes, with
  // a 16-byte header, make 2,712 in Base64, and the key adds 19. Two evictions free only 2,546;
  // the third gives 3,569.
  env.storage = MemoryStorage(10 * (23 + 1000) + 500);
  Ports ports = env.ports();
  // Inserted newest first, so eviction order cannot come from insertion order.
  for (int i = 9; i >= 0; --i) {
    env.storage.set("tl_backup_17000000000" + std::to_string(10 + i), std::string(1000, 'b'));
  }
  // An encrypted 2,000-character plaintext needs about 2,700 characters: three backups go.
  EXPECT_EQ(secureSet(ports, StoreCopy::Main, "tl_pos_transactions", std::string(2000, 't')),
            WriteStatus::Ok);
  const std::vector<std::string> left = listBackupKeys(env.storage);
  ASSERT_EQ(left.size(), 7u);
  EXPECT_EQ(left.front(), "tl_backup_1700000000013");
  EXPECT_TRUE(env.log.lines().empty());
  // The failed attempts before the evictions ask for nothing; only the write that fits counts.
  EXPECT_EQ(env.persist.requests, 1);
}

TEST(EncryptedStore, WritesThatCannotFitReportTheirFailure) {
  struct Case {
    const char* name;
    StoreCopy copy;
    bool failing;  // a broken storage rather than a full one
    WriteStatus expected;
    std::string logLine;
    std::size_t backupsLeft;
  };
  // Only a full main store gives up backups, and it loses both before reporting failure. A broken
  // storage evicts nothing, as freeing room would not help, and the books never trade backups for
  // space.
  const std::vector<Case> cases = {
      {"main, full", StoreCopy::Main, false, WriteStatus::QuotaExceeded,
       "[storage] Quota exceeded and could not be reclaimed for key: tl_pos_products", 0},
      {"main, broken", StoreCopy::Main, true, WriteStatus::Failed, "[storage] setItem failed:", 2},
      {"books, full: backups are kept", StoreCopy::Accounting, false, WriteStatus::QuotaExceeded,
       "[accounting-storage] Quota exceeded, value not stored for key: tl_pos_products", 2},
      {"books, broken", StoreCopy::Accounting, true, WriteStatus::Failed,
       "[accounting-storage] setItem failed:", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeEnvironment env;
    // Two backups take 63 characters each. The encrypted value alone needs 576, so it cannot fit
    // even once both are gone.
    env.storage = MemoryStorage(200);
    Ports ports = env.ports();
    env.storage.set("tl_backup_1700000000001", std::string(40, 'b'));
    env.storage.set("tl_backup_1700000000002", std::string(40, 'b'));
    env.storage.failWrites(c.failing);
    EXPECT_EQ(secureSet(ports, c.copy, "tl_pos_products", std::string(400, 'p')), c.expected);
    ASSERT_EQ(env.log.lines().size(), 1u);
    EXPECT_TRUE(env.log.lines()[0].starts_with(c.logLine)) << env.log.lines()[0];
    EXPECT_EQ(listBackupKeys(env.storage).size(), c.backupsLeft);
    EXPECT_EQ(env.storage.get("tl_pos_products"), std::nullopt);
    EXPECT_EQ(env.persist.requests, 0);
  }
}

TEST(EncryptedStore, RetryFailingForAnotherReasonStopsTheEviction) {
  // A storage that is full once, then breaks.
  class FullThenBroken final : public KeyValueStorage {
   public:
    std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
    WriteStatus set(std::string_view key, std::string_view value) override {
      if (key.starts_with("tl_backup_")) return inner.set(key, value);
      // Only writes to other keys are counted, so planting the backups does not use up the single
      // quota failure.
      return ++writes == 1 ? WriteStatus::QuotaExceeded : WriteStatus::Failed;
    }
    void remove(std::string_view key) override { inner.remove(key); }
    std::vector<std::string> keys() const override { return inner.keys(); }
    MemoryStorage inner;
    int writes = 0;
  } storage;
  NativeEnvironment env;
  Ports ports = env.portsOver(storage);
  storage.set("tl_backup_1", "a");
  storage.set("tl_backup_2", "b");
  EXPECT_EQ(safeSetItem(ports, "tl_pos_products", "x"), WriteStatus::Failed);
  ASSERT_EQ(env.log.lines().size(), 1u);
  EXPECT_TRUE(env.log.lines()[0].starts_with("[storage] setItem retry failed:"));
  // The first failure evicts the oldest backup; the retry then fails for a reason that space
  // cannot cure, so the second backup must survive.
  EXPECT_EQ(listBackupKeys(storage), std::vector<std::string>{"tl_backup_2"});
}

TEST(DeviceKey, PassphraseFollowsTheStoredIdentifier) {
  struct Case {
    std::optional<std::string> stored;  // raw value of "tl__device_mid"
    std::string passphrase;
  };
  const std::string fallback = installation::kFallbackPassphrase;
  // An absent, empty or undecodable identifier gives the fallback. Otherwise hyphens are removed
  // and at most 24 characters kept: the short identifier stays at 7, the 36-character one is cut
  // after n.
  const std::vector<Case> cases = {
      {std::nullopt, fallback},
      {"", fallback},
      {"!!not base64!!", fallback},
      {scrambleDeviceId("3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b"), "TLYWH-4m3p3z2f9g9k7h5o2r512e2u"},
      {scrambleDeviceId("short-id"), "TLDEV-shortid"},
      {scrambleDeviceId("0123456789abcdefghijklmnopqrstuvwxyz"), "TLDEV-0123456789abcdefghijklmn"},
  };
  for (const Case& c : cases) {
    MemoryStorage storage;
    if (c.stored) storage.set(kDeviceKey, *c.stored);
    EXPECT_EQ(storePassphrase(storage), c.passphrase) << c.stored.value_or("(absent)");
  }
}

TEST(DeviceKey, ScramblingIsReversibleAndToleratesBadInput) {
  const std::string id = "machine-id-α-0123456789abcdef";
  EXPECT_NE(scrambleDeviceId(id), encodeBase64(id));
  EXPECT_EQ(unscrambleDeviceId(scrambleDeviceId(id)), id);
  EXPECT_EQ(unscrambleDeviceId("%%%"), "");
  // Bytes that unscramble to ill-formed UTF-8 become replacement characters.
  std::string raw = "\xFF";
  // Unscrambling applies the same XOR again, which cancels this one and yields the byte 0xFF,
  // never valid in UTF-8.
  raw[0] = static_cast<char>(raw[0] ^ installation::kDeviceIdScrambleKey[0]);
  EXPECT_EQ(unscrambleDeviceId(encodeBase64(raw)), "\xEF\xBF\xBD");
}

TEST(DeviceKey, ResolvingPrefersTheHostThenTheStoredThenANewIdentifier) {
  NativeEnvironment env;
  Ports ports = env.ports();
  const std::string created = resolveDeviceId(ports, std::nullopt);
  EXPECT_EQ(created.size(), 36u);
  // Index 14 follows 8 characters, a hyphen, 4 more and another hyphen: it is the version digit of
  // a random UUID.
  EXPECT_EQ(created[14], '4');
  EXPECT_EQ(resolveDeviceId(ports, std::string("")), created);  // a failed host lookup
  // The host's identifier replaces the stored one here because this storage holds no encrypted
  // value that reads under the old one.
  EXPECT_EQ(resolveDeviceId(ports, std::string("host-id")), "host-id");
  EXPECT_EQ(unscrambleDeviceId(*env.storage.get(kDeviceKey)), "host-id");
  EXPECT_EQ(resolveDeviceId(ports, std::nullopt), "host-id");
  // One request for the created identifier and one for the host's; the calls that return the
  // stored identifier write nothing.
  EXPECT_EQ(env.persist.requests, 2);
}

}  // namespace
}  // namespace tallyhall
