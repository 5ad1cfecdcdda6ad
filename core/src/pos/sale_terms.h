#pragma once

// How the shop's GST standing shapes a sale. A shop that never chose its registration sells
// exactly as before. A regular shop with tax on splits tax by head at the sale's place of
// supply. A composition shop and an unregistered one may not collect tax, so their sales
// carry none whatever the tax settings say. A regular shop with tax off charges none either.

#include <optional>
#include <string>
#include <string_view>

#include "pos/bill.h"
#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {

struct SaleTerms {
  TaxSettings tax;               // the settings as this sale applies them
  std::optional<GstSupply> gst;  // present when the split applies
};

// The shop's two-digit state: the one chosen, else the one its GSTIN begins with.
std::string shopStateCode(const ReceiptConfig& receipt);

// `chosenPlace` is the cashier's choice on the sales screen, or empty for the one the parties
// give (see placeOfSupply).
SaleTerms saleTerms(const TaxSettings& tax, const ReceiptConfig& receipt,
                    const CustomerSnapshot& buyer, std::string_view chosenPlace);

// What is wrong with the buyer's GSTIN or the chosen place of supply, for the cashier; or
// nothing. A blank GSTIN is an unregistered buyer.
std::optional<std::string> buyerGstMessage(const CustomerSnapshot& buyer,
                                           std::string_view chosenPlace);

}  // namespace tallyhall
