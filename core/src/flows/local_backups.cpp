#include "flows/local_backups.h"

#include <algorithm>

#include "accounting/books_store.h"
#include "accounting/kept_totals.h"
#include "backup/backup_file.h"
#include "backup/locked_backup.h"
#include "records/moments.h"
#include "store/admin_access.h"
#include "store/catalogue_store.h"
#include "store/kept_sale_totals.h"
#include "store/local_backups.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "vault/passphrase_lock.h"
#include "vault/record_lists.h"
#include "vault/sealed_books.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Snapshot members written back under a main-store key, in the order they are restored.
// Older snapshots also hold the administrator's credentials; they are never written back:
// a restore must not bring back a password the owner has since changed.
struct Section {
  const char* member;
  std::string_view key;
};
constexpr Section kMainSections[] = {
    {"pos_products", PRODUCTS_KEY},         {"pos_services", SERVICES_KEY},
    {"pos_transactions", TRANSACTIONS_KEY}, {"pos_bookings", BOOKINGS_KEY},
    {"customers", CUSTOMERS_KEY},           {"receipt_config", RECEIPT_CONFIG_KEY},
    {"tax_settings", TAX_SETTINGS_KEY},     {"invoice_config", INVOICE_CONFIG_KEY},
};

// The books' long lists: where the storage keeps rows, a snapshot shares them with the live
// books (see memberList) instead of holding a copy in its value.
struct SharedList {
  const char* member;
  std::string_view key;
  StoreCopy copy;
};
constexpr SharedList kSharedLists[] = {
    {"pos_transactions", TRANSACTIONS_KEY, StoreCopy::Main},
    {"pos_bookings", BOOKINGS_KEY, StoreCopy::Main},
    {"acc_vouchers", ACC_VOUCHERS_KEY, StoreCopy::Accounting},
};

// The app settings that say how backups are made. A restore keeps today's: bringing old
// books back must not switch the automatic backup off, move its folder or its interval.
constexpr const char* kBackupSettings[] = {
    "auto_backup_enabled", "auto_backup_interval_minutes", "auto_backup_interval_days",
    "backup_path",         "last_auto_backup_at",
};

Json withBackupSettingsOf(Json settings, const Json& today) {
  if (!settings.is_object()) return settings;
  for (const char* member : kBackupSettings) {
    const auto found = today.find(member);
    if (found != today.end()) {
      settings[member] = *found;
    } else {
      settings.erase(member);
    }
  }
  return settings;
}

bool keptInRows(const Json& snapshot, const char* member) {
  const auto names = snapshot.find(kInRowsMember);
  return names != snapshot.end() && names->is_array() &&
         std::find(names->begin(), names->end(), Json(member)) != names->end();
}

const Json* present(const Json& snapshot, const char* member) {
  const auto found = snapshot.find(member);
  return found != snapshot.end() && !found->is_null() ? &*found : nullptr;
}

// With `longLists` false the sales, bookings and vouchers are left out, for a snapshot
// sharing them.
Json snapshotOf(Ports& ports, bool longLists) {
  Json snapshot{{"timestamp", isoTimestamp(ports.clock.nowMs())},
                {"app_settings", getAppSettings(ports)},
                {"pos_products", getCatalogue(ports, Catalogue::Products)},
                {"pos_services", getCatalogue(ports, Catalogue::Services)},
                {"pos_transactions", longLists ? getTransactions(ports) : Json()},
                {"pos_bookings", longLists ? getBookings(ports) : Json()},
                {"customers", getCustomers(ports)},
                {"receipt_config", getReceiptConfig(ports)},
                {"tax_settings", getTaxSettings(ports)},
                {"invoice_config", getInvoiceConfig(ports)},
                {"acc_groups", getGroups(ports)},
                {"acc_ledgers", getLedgers(ports)},
                {"acc_vouchers", longLists ? getVouchers(ports) : Json()},
                {"acc_settings", getAccountingSettings(ports)}};
  if (!longLists) {
    for (const SharedList& list : kSharedLists) snapshot.erase(list.member);
  }
  return snapshot;
}

// "tl_backup_" + the present milliseconds + `suffix`, a millisecond later while that key is
// taken: a snapshot never overwrites another, not even the one being restored.
std::string freshKey(Ports& ports, const std::vector<std::string>& existing,
                     std::string_view suffix) {
  auto ms = static_cast<long long>(ports.clock.nowMs());
  std::string key;
  do {
    key = std::string(kBackupKeyPrefix) + std::to_string(ms++) + std::string(suffix);
  } while (std::find(existing.begin(), existing.end(), key) != existing.end());
  return key;
}

// Stores a new snapshot under a key ending with `suffix`, first removing the oldest so that
// with it at most ten remain; `spare` (the snapshot a restore is reading) is never removed.
WriteStatus takeSnapshot(Ports& ports, std::string_view suffix, std::string_view spare) {
  std::vector<std::string> others = listBackupKeys(ports.storage);
  const std::string key = freshKey(ports, others, suffix);
  const bool spared = std::erase(others, spare) > 0;
  const std::size_t room = kLocalBackupsKept - 1 - (spared ? 1 : 0);
  if (suffix == kOnClosingSuffix) {
    std::stable_partition(others.begin(), others.end(), [](const std::string& other) {
      return other.ends_with(kOnClosingSuffix);
    });
  }
  for (std::size_t i = 0; i + room < others.size(); ++i) ports.storage.remove(others[i]);
  WriteStatus status = dropMemberLists(ports, kBackupKeyPrefix);
  if (ports.lists == nullptr) {
    // No mirror request of its own: the snapshot reaches the data file with the next write.
    return worse(status,
                 safeSetItem(ports, key, encryptValue(ports, toJsonText(snapshotOf(ports, true)))));
  }
  Json snapshot = snapshotOf(ports, false);
  Json inRows = Json::array();
  for (const SharedList& list : kSharedLists) {
    status = worse(status, copyList(ports, list.copy, list.key, memberList(key, list.member)));
    inRows.push_back(list.member);
  }
  snapshot[std::string(kInRowsMember)] = std::move(inRows);
  return worse(status, safeSetItem(ports, key, encryptValue(ports, toJsonText(snapshot))));
}

}  // namespace

Json buildBackupSnapshot(Ports& ports) {
  return snapshotOf(ports, true);
}

WriteStatus createLocalBackup(Ports& ports) {
  return takeSnapshot(ports, "", "");
}

WriteStatus takeClosingSnapshot(Ports& ports) {
  return takeSnapshot(ports, kOnClosingSuffix, "");
}

namespace {

// Writes back the books `snapshot` holds, once today's are a snapshot of their own; `key`
// names the stored snapshot it came from ("" for one from a file), which is never given up
// to make room and whose lists kept in rows are copied back.
Saved<bool> restoreSnapshot(Ports& ports, const Json& snapshot, std::string_view key) {
  // Today's books become a snapshot of their own first, so that the restore can be undone;
  // without one nothing is replaced.
  const Json today = getAppSettings(ports);
  WriteStatus status = takeSnapshot(ports, kBeforeRestoreSuffix, key);
  if (status != WriteStatus::Ok) return {false, status};

  const auto write = [&](WriteStatus written) { status = worse(status, written); };
  if (const Json* settings = present(snapshot, "app_settings")) {
    write(writeRecord(ports, StoreCopy::Main, APP_SETTINGS_KEY,
                      withBackupSettingsOf(*settings, today)));
  } else if (const Json* legacy = present(snapshot, "ticket_settings")) {
    write(writeRecord(ports, StoreCopy::Main, APP_SETTINGS_KEY,
                      withBackupSettingsOf(*legacy, today)));
  }
  for (const SharedList& list : kSharedLists) {
    if (key.empty() || !keptInRows(snapshot, list.member)) continue;
    // Rows are only ever written where the storage keeps them, so they are there to copy.
    write(copyList(ports, list.copy, memberList(key, list.member), list.key));
    // The vouchers came back without going through the books: their totals are made again.
    if (list.key == ACC_VOUCHERS_KEY) write(rebuildLedgerTotals(ports));
  }
  for (const Section& section : kMainSections) {
    if (const Json* value = present(snapshot, section.member)) {
      write(isRecordListKey(section.key)
                ? replaceList(ports, StoreCopy::Main, section.key, *value)
                : writeRecord(ports, StoreCopy::Main, section.key, *value));
    }
  }
  if (const Json* groups = present(snapshot, "acc_groups")) write(saveGroups(ports, *groups));
  if (const Json* ledgers = present(snapshot, "acc_ledgers")) write(saveLedgers(ports, *ledgers));
  if (const Json* vouchers = present(snapshot, "acc_vouchers")) {
    write(saveVouchers(ports, *vouchers));
  }
  // Whole, not laid over today's: the active year, the closures and the serials go back with
  // the vouchers they describe.
  if (const Json* settings = present(snapshot, "acc_settings")) {
    write(replaceAccountingSettings(ports, *settings));
  }
  // The sales came back whole, without going through the sales store: their totals are made
  // again, in this transaction, so the first look at History after a restore does not.
  write(rebuildSaleTotals(ports));
  return {true, status};
}

}  // namespace

Saved<bool> restoreLocalBackup(Ports& ports, std::string_view key) {
  // Looked up first: old books are converted by it, and the snapshot read as stored after.
  const std::string keyName = keyInForce(ports);
  const std::optional<std::string> raw = ports.storage.get(key);
  if (!raw || raw->empty()) return {false};
  const std::optional<std::string> plain = decryptValueUnder(ports, keyName, *raw);
  if (!plain) return {false};
  const std::optional<Json> snapshot = parseJson(*plain);
  if (!snapshot || !snapshot->is_object()) return {false};
  return restoreSnapshot(ports, *snapshot, key);
}

FileRestore restoreBackupFile(Ports& ports, std::string_view fileText,
                              std::string_view passphrase) {
  const Unlocked unlocked =
      unlockText(ports, fileText, kLockedBackupFormat, passphrase, "a backup file");
  if (!unlocked.text) return {false, unlocked.problem};
  const std::optional<Json> record = parseJson(*unlocked.text);
  if (!record || !record->is_object() || record->value("schema", "") != kBackupFileSchema) {
    return {false,
            "The backup file opened but holds no books Tallyhall can read. Nothing was "
            "changed."};
  }
  const Saved<bool> restored = restoreSnapshot(ports, *record, "");
  if (!restored.value) {
    return {false,
            "The backup could not be restored: today's books could not be kept aside "
            "first. Nothing was changed. Delete old in-store backups and try again.",
            restored.status};
  }
  return {true, {}, restored.status};
}

}  // namespace tallyhall
