#include "flows/local_backups.h"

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

const Json* present(const Json& snapshot, const char* member) {
  const auto found = snapshot.find(member);
  return found != snapshot.end() && !found->is_null() ? &*found : nullptr;
}

}  // namespace

Json buildBackupSnapshot(Ports& ports) {
  return {{"timestamp", isoTimestamp(ports.clock.nowMs())},
          {"app_settings", getAppSettings(ports)},
          {"pos_products", getCatalogue(ports, Catalogue::Products)},
          {"pos_services", getCatalogue(ports, Catalogue::Services)},
          {"pos_transactions", getTransactions(ports)},
          {"customers", getCustomers(ports)},
          {"receipt_config", getReceiptConfig(ports)},
          {"tax_settings", getTaxSettings(ports)},
          {"invoice_config", getInvoiceConfig(ports)},
          {"credentials", getAdminCredentials(ports)},
          {"acc_groups", getGroups(ports)},
          {"acc_ledgers", getLedgers(ports)},
          {"acc_vouchers", getVouchers(ports)},
          {"acc_settings", getAccountingSettings(ports)}};
}

WriteStatus createLocalBackup(Ports& ports) {
  const double now = ports.clock.nowMs();
  const std::string key =
      std::string(kBackupKeyPrefix) + std::to_string(static_cast<long long>(now));
  const std::string snapshot = toJsonText(buildBackupSnapshot(ports));
  const std::vector<std::string> existing = listBackupKeys(ports.storage);
  if (existing.size() >= kLocalBackupsKept) {
    for (std::size_t i = 0; i + (kLocalBackupsKept - 1) < existing.size(); ++i) {
      ports.storage.remove(existing[i]);
    }
  }
  // No mirror request of its own: the snapshot reaches the data file with the next write.
  return safeSetItem(ports, key, encryptValue(ports, snapshot));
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
  for (const Section& section : kMainSections) {
    if (const Json* value = present(*snapshot, section.member)) {
      write(isRecordListKey(section.key) ? replaceList(ports, StoreCopy::Main, section.key, *value)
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
