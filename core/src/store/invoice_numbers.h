#pragma once

// Which stored sale already carries an invoice number. Years of sales are not gone through
// for each look-up: an index of the numbers is made at the first one, from the sales list as
// the vault holds it, kept against the list's stamp (any write by anyone else makes it again)
// and kept up with the sales this store adds and replaces.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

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

// After this store put `sale` first in the sales list, or replaced the sale `id` by it: the
// index follows when it was in step with the list before the write (`stampBefore`,
// heldListStamp then), and is made again at the next look-up otherwise.
void noteSaleStored(Ports& ports, std::uint64_t stampBefore, std::string_view replacedId,
                    const Json& sale);

}  // namespace tallyhall
