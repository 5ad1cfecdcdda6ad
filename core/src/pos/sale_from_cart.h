#pragma once

// The sale a checkout stores, built from the cart: the bill's figures, the payment as the
// cashier entered it, and the fields that are only present when something was entered.

#include <string_view>

#include "json/json.h"
#include "pos/bill.h"
#include "pos/cart_state.h"
#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {

// Amount tendered: 0 when unpaid; the bill total when the received text is empty, 0 or no
// number; otherwise the typed amount, which may exceed the total.
double receivedAmount(const CartState& state, double total);

// The bill's tax per rate and head in money, as the sale stores it.
std::vector<TaxBreakupRow> taxBreakupRows(const BillFigures& bill);

// Every field of the sale except `id`, `created_at`, `invoice_number`, `date` and `time`,
// which depend on whether this is a new sale or an edit.
Transaction saleFromCart(const CartState& state, const BillFigures& bill, const TaxSettings& tax,
                         const AppSettings& app);

// An edit: the old stored record overlaid with the fresh fields. The old `id`, `created_at`,
// `date` and `time` stay; the number is the manual one when given, else the old one; a field
// the fresh sale leaves out (discount, reason, delivery date, notes, the GST breakup) is
// dropped.
Json editedSaleRecord(const Json& oldRecord, const Json& freshSale, std::string_view manualNumber,
                      std::string_view editedAtIso);

}  // namespace tallyhall
