/*
 * Gathers the settings, sales records and accounts through the store getters into one JSON record
 * and turns it into text. The text is still readable at this point; locked_backup.cpp locks it
 * before a timed backup hands it out.
 */
#include "backup/backup_file.h"

#include "accounting/books_store.h"
#include "json/indented_json.h"
#include "records/moments.h"
#include "store/catalogue_store.h"
#include "store/sales_store.h"
#include "store/settings_store.h"

namespace tallyhall {

// This list decides what is exported: a new kind of record reaches the file only when it is added
// here.
Json backupFileRecord(Ports& ports) {
  return {{"timestamp", isoTimestamp(ports.clock.nowMs())},
          {"schema", kBackupFileSchema},
          {"app_settings", getAppSettings(ports)},
          {"pos_products", getCatalogue(ports, Catalogue::Products)},
          {"pos_services", getCatalogue(ports, Catalogue::Services)},
          {"pos_transactions", getTransactions(ports)},
          {"pos_bookings", getBookings(ports)},
          {"customers", getCustomers(ports)},
          {"receipt_config", getReceiptConfig(ports)},
          {"tax_settings", getTaxSettings(ports)},
          {"acc_groups", getGroups(ports)},
          {"acc_ledgers", getLedgers(ports)},
          {"acc_vouchers", getVouchers(ports)},
          {"acc_settings", getAccountingSettings(ports)}};
}

std::string buildBackupFile(Ports& ports) {
  return toIndentedJsonText(backupFileRecord(ports), 2);
}

}  // namespace tallyhall
