#pragma once

// The sale a checkout stores, built from the cart: the bill's figures, the payment as the
// cashier entered it, and the fields that are only present when something was entered.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "pos/bill.h"
#include "pos/cart_state.h"
#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {

// The parts of a split payment as typed: each mode with an amount above zero, in the order
// of kSplitModes, rounded to paise.
std::vector<PaymentPart> splitParts(const SplitTexts& texts);

// Amount tendered: 0 when unpaid; for a split, the parts added up; the bill total when the
// received text is empty, 0 or no number; otherwise the typed amount, which may exceed the
// total.
double receivedAmount(const CartState& state, double total);

// The bill's tax per rate and head in money, as the sale stores it.
std::vector<TaxBreakupRow> taxBreakupRows(const BillFigures& bill);

// Why the payment as typed cannot be saved with a bill of `total`, or nothing: a split needs
// a part, and its parts may not add up to more than the total (a split gives no change).
std::optional<std::string> paymentRefusal(const CartState& state, double total,
                                          std::string_view symbol);

// The question put to the cashier before a sale is saved with `due` of its `total` unpaid.
std::string dueQuestion(std::string_view symbol, double total, double due,
                        std::string_view customerName);

// Every field of the sale except `id`, `created_at`, `invoice_number`, `date` and `time`,
// which depend on whether this is a new sale or an edit.
Transaction saleFromCart(const CartState& state, const BillFigures& bill, const TaxSettings& tax,
                         const AppSettings& app);

// An edit: the old stored record overlaid with the fresh fields. The old `id`, `created_at`,
// `date` and `time` stay; the number is the manual one when given, else the old one; a field
// the fresh sale leaves out (discount, reason, delivery date, notes, the GST breakup, split
// parts) is dropped. The payments received after the sale stay, and its balance counts them.
Json editedSaleRecord(const Json& oldRecord, const Json& freshSale, std::string_view manualNumber,
                      std::string_view editedAtIso);

}  // namespace tallyhall
