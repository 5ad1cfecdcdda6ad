#pragma once

// Which stored sale already carries an invoice number. Years of sales are not gone through
// for each look-up: the numbers are kept in the store beside the sales, spread over
// kInvoiceIndexBuckets values by a hash of the number, so that a look-up reads one small
// value and a stored sale rewrites one. A marker value says how many sales the index holds;
// when that is not the number of stored sales (sales stored before the index existed, or a
// list written whole by a restore or an import) the next look-up makes it again from the
// sales, once.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::string_view INVOICE_INDEX_KEY = "tl_pos_invoice_index";  // the marker
inline constexpr std::size_t kInvoiceIndexBuckets = 256;

struct IssuedInvoice {
  std::string saleId;
  std::string invoiceNumber;  // as the sale carries it
  std::string date;           // the sale's own date text ("DD/MM/YYYY")
  std::string isoDate;        // the same as "YYYY-MM-DD"
  double total = 0;
};

// The sale's local calendar date as "YYYY-MM-DD": its day-first `date`, else the local day
// of its `created_at`; empty when it has neither.
std::string saleIsoDate(const Json& sale, const Clock& clock);

// A stored sale other than `exceptSaleId` dated from `from` to `to` (ISO, both inclusive)
// whose invoice number is `number`, white space around and letter case ignored: printed
// invoices do not tell "inv-7" from "INV-7 ".
std::optional<IssuedInvoice> findIssuedInvoice(Ports& ports, std::string_view number,
                                               std::string_view from, std::string_view to,
                                               std::string_view exceptSaleId = {});

// Makes the index from the sales when it does not hold them all (once per books: later sales
// follow it); whether it holds them now. A caller that looks up many numbers asks this first,
// since a look-up that finds the index short makes it again.
bool madeInvoiceIndex(Ports& ports);

// The same look-up once madeInvoiceIndex said the index holds every sale, without counting the
// sales again for each number.
std::optional<IssuedInvoice> findInMadeIndex(Ports& ports, std::string_view number,
                                             std::string_view from, std::string_view to,
                                             std::string_view exceptSaleId);

// After the sales store put `sale` first in the list (`replaced` null) or replaced the sale
// `replaced` by it: the index follows, once made. Its own writes are not the sale's: when
// one fails the marker goes, and the next look-up makes the index again.
void noteSaleStored(Ports& ports, const Json* replaced, const Json& sale);

}  // namespace tallyhall
