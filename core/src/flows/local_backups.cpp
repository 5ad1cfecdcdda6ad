#include "flows/local_backups.h"

#include <algorithm>

#include "accounting/books_store.h"
#include "records/moments.h"
#include "store/admin_access.h"
#include "store/catalogue_store.h"
#include "store/local_backups.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "vault/record_lists.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Snapshot members written back under a main-store key, in the order they are restored.
struct Section {
  const char* member;
  std::string_view key;
};
constexpr Section kMainSections[] = {
    {"pos_products", PRODUCTS_KEY},         {"pos_services", SERVICES_KEY},
    {"pos_transactions", TRANSACTIONS_KEY}, {"customers", CUSTOMERS_KEY},
    {"receipt_config", RECEIPT_CONFIG_KEY}, {"tax_settings", TAX_SETTINGS_KEY},
    {"invoice_config", INVOICE_CONFIG_KEY}, {"credentials", ADMIN_AUTH_KEY},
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
    {"acc_vouchers", ACC_VOUCHERS_KEY, StoreCopy::Accounting},
};

bool keptInRows(const Json& snapshot, const char* member) {
  const auto names = snapshot.find(kInRowsMember);
  return names != snapshot.end() && names->is_array() &&
         std::find(names->begin(), names->end(), Json(member)) != names->end();
}

const Json* present(const Json& snapshot, const char* member) {
  const auto found = snapshot.find(member);
  return found != snapshot.end() && !found->is_null() ? &*found : nullptr;
}

// With `longLists` false the sales and vouchers are left out, for a snapshot sharing them.
Json snapshotOf(Ports& ports, bool longLists) {
  Json snapshot{{"timestamp", isoTimestamp(ports.clock.nowMs())},
                {"app_settings", getAppSettings(ports)},
                {"pos_products", getCatalogue(ports, Catalogue::Products)},
                {"pos_services", getCatalogue(ports, Catalogue::Services)},
                {"pos_transactions", longLists ? getTransactions(ports) : Json()},
                {"customers", getCustomers(ports)},
                {"receipt_config", getReceiptConfig(ports)},
                {"tax_settings", getTaxSettings(ports)},
                {"invoice_config", getInvoiceConfig(ports)},
                {"credentials", getAdminCredentials(ports)},
                {"acc_groups", getGroups(ports)},
                {"acc_ledgers", getLedgers(ports)},
                {"acc_vouchers", longLists ? getVouchers(ports) : Json()},
                {"acc_settings", getAccountingSettings(ports)}};
  if (!longLists) {
    for (const SharedList& list : kSharedLists) snapshot.erase(list.member);
  }
  return snapshot;
}

}  // namespace

Json buildBackupSnapshot(Ports& ports) {
  return snapshotOf(ports, true);
}

WriteStatus createLocalBackup(Ports& ports) {
  const double now = ports.clock.nowMs();
  const std::string key =
      std::string(kBackupKeyPrefix) + std::to_string(static_cast<long long>(now));
  const std::vector<std::string> existing = listBackupKeys(ports.storage);
  if (existing.size() >= kLocalBackupsKept) {
    for (std::size_t i = 0; i + (kLocalBackupsKept - 1) < existing.size(); ++i) {
      ports.storage.remove(existing[i]);
    }
  }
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

Saved<bool> restoreLocalBackup(Ports& ports, std::string_view key) {
  const std::optional<std::string> raw = ports.storage.get(key);
  if (!raw || raw->empty()) return {false};
  const std::optional<std::string> plain = decryptValue(ports, *raw);
  if (!plain) return {false};
  const std::optional<Json> snapshot = parseJson(*plain);
  if (!snapshot || !snapshot->is_object()) return {false};

  WriteStatus status = WriteStatus::Ok;
  const auto write = [&](WriteStatus written) { status = worse(status, written); };
  if (const Json* settings = present(*snapshot, "app_settings")) {
    write(writeRecord(ports, StoreCopy::Main, APP_SETTINGS_KEY, *settings));
  } else if (const Json* legacy = present(*snapshot, "ticket_settings")) {
    write(writeRecord(ports, StoreCopy::Main, APP_SETTINGS_KEY, *legacy));
  }
  for (const SharedList& list : kSharedLists) {
    if (!keptInRows(*snapshot, list.member)) continue;
    // Rows are only ever written where the storage keeps them, so they are there to copy.
    write(copyList(ports, list.copy, memberList(key, list.member), list.key));
  }
  for (const Section& section : kMainSections) {
    if (const Json* value = present(*snapshot, section.member)) {
      write(isRecordListKey(section.key)
                ? replaceList(ports, StoreCopy::Main, section.key, *value)
                : writeRecord(ports, StoreCopy::Main, section.key, *value));
    }
  }
  if (const Json* groups = present(*snapshot, "acc_groups")) write(saveGroups(ports, *groups));
  if (const Json* ledgers = present(*snapshot, "acc_ledgers")) write(saveLedgers(ports, *ledgers));
  if (const Json* vouchers = present(*snapshot, "acc_vouchers")) {
    write(saveVouchers(ports, *vouchers));
  }
  if (const Json* settings = present(*snapshot, "acc_settings")) {
    write(saveAccountingSettings(ports, *settings).status);
  }
  return {true, status};
}

}  // namespace tallyhall
