/*
 * Reads and saves the settings records of the main store. A read lays the stored members over a
 * set of defaults, so an incomplete record is filled in. A save starts from such a read, adds the
 * caller's fields and writes the whole result, so defaults become stored values with the first
 * save.
 */
#include "store/settings_store.h"

#include "records/moments.h"
#include "records/settings_records.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// An absent or unreadable record reads as an empty object, which leaves the defaults as they are.
Json merged(Ports& ports, std::string_view key, Json defaults) {
  return layOver(std::move(defaults), readRecord(ports, StoreCopy::Main, key, Json::object()));
}

Saved<Json> save(Ports& ports, std::string_view key, Json record) {
  const WriteStatus status = writeRecord(ports, StoreCopy::Main, key, record);
  return {std::move(record), status};
}

}  // namespace

Json getAppSettings(Ports& ports) {
  return merged(ports, APP_SETTINGS_KEY, defaultAppSettings(isoTimestamp(ports.clock.nowMs())));
}

Json getReceiptConfig(Ports& ports) {
  return merged(ports, RECEIPT_CONFIG_KEY, defaultReceiptConfig());
}

Json getInvoiceConfig(Ports& ports) {
  // Books that kept a numbering record, or sold under the earlier default without one, keep
  // numbering as they did; the first number issued stores the configuration in force (see
  // numbering), so new books keep theirs too.
  const bool earlier =
      invoiceConfigStored(ports) || listSize(ports, StoreCopy::Main, TRANSACTIONS_KEY) > 0;
  // The choice only settles the members the stored record lacks; those it holds win over either
  // set.
  return merged(ports, INVOICE_CONFIG_KEY,
                earlier ? earlierDefaultInvoiceConfig() : defaultInvoiceConfig());
}

bool invoiceConfigStored(Ports& ports) {
  return secureGet(ports, StoreCopy::Main, INVOICE_CONFIG_KEY).has_value();
}

Json getTaxSettings(Ports& ports) {
  return merged(ports, TAX_SETTINGS_KEY, defaultTaxSettings());
}

Saved<Json> saveTaxSettings(Ports& ports, const Json& fields) {
  return save(ports, TAX_SETTINGS_KEY, layOver(getTaxSettings(ports), fields));
}

Saved<Json> saveAppSettings(Ports& ports, const Json& fields) {
  Json record = layOver(getAppSettings(ports), fields);
  // Set last, so an updated_at among the given fields is overwritten.
  record["updated_at"] = isoTimestamp(ports.clock.nowMs());
  return save(ports, APP_SETTINGS_KEY, std::move(record));
}

Saved<Json> saveReceiptConfig(Ports& ports, const Json& fields) {
  return save(ports, RECEIPT_CONFIG_KEY, layOver(getReceiptConfig(ports), fields));
}

Saved<Json> saveInvoiceConfig(Ports& ports, const Json& fields) {
  // After this write invoiceConfigStored holds, so later reads start from the earlier defaults,
  // with the members saved here laid over them.
  return save(ports, INVOICE_CONFIG_KEY, layOver(getInvoiceConfig(ports), fields));
}

}  // namespace tallyhall
