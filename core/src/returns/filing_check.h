#pragma once

// The check before filing: what the portal would refuse, or a return would carry wrongly,
// each finding naming the sale it concerns so the shop can open it and put it right.

#include <string>
#include <vector>

#include "returns/gst_invoice.h"
#include "returns/return_period.h"
#include "returns/return_shop.h"

namespace tallyhall {

enum class FindingKind {
  MissingHsn,             // a line without an HSN/SAC code
  ShortHsn,               // fewer digits than the shop's turnover asks for
  InvalidGstin,           // the buyer's GSTIN fails its check
  LongInvoiceNumber,      // more than 16 characters
  RepeatedInvoiceNumber,  // used by another sale of the same financial year
  NoPlaceOfSupply,        // stored before the split by head: in no section of the return
  RateOutsideList,        // a rate neither the tax settings nor any catalogue item carries
  TaxMismatch,            // a head other than taxable value × rate, half up to the paisa
};

// "No HSN/SAC", "Tax does not match", …: the finding's heading on the screen and sheet.
std::string_view findingKindLabel(FindingKind kind);

struct Finding {
  FindingKind kind;
  std::string saleId;
  std::string invoiceNumber;
  std::string message;  // what is wrong and what to do, for the shopkeeper
};

// `periodInvoices` are checked; `yearNumbers` (the invoice numbers of every sale of the
// period's financial year, the period's among them) are what a repeated number is looked
// for in.
std::vector<Finding> filingCheck(const std::vector<GstInvoice>& periodInvoices,
                                 const std::vector<std::string>& yearNumbers,
                                 const ReturnShop& shop);

}  // namespace tallyhall
