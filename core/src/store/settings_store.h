#pragma once

// The settings records: each read is its defaults with the stored members laid over them.

#include "json/json.h"
#include "ports/ports.h"
#include "store/main_store.h"

namespace tallyhall {

Json getAppSettings(Ports& ports);
Json getReceiptConfig(Ports& ports);
Json getInvoiceConfig(Ports& ports);
Json getTaxSettings(Ports& ports);
// Whether the books hold a numbering of their own rather than the default.
bool invoiceConfigStored(Ports& ports);

// Current record, then `fields`, then `updated_at` = now.
Saved<Json> saveAppSettings(Ports& ports, const Json& fields);
Saved<Json> saveReceiptConfig(Ports& ports, const Json& fields);
Saved<Json> saveInvoiceConfig(Ports& ports, const Json& fields);
Saved<Json> saveTaxSettings(Ports& ports, const Json& fields);

}  // namespace tallyhall
