#pragma once

// The default chart of accounts. Posting, the voucher form's defaults, the trading account
// and year closing refer to these fixed ids, never to names, so a renamed default group or
// ledger keeps working.

#include <string_view>
#include <utility>
#include <vector>

#include "accounting/records.h"

namespace tallyhall {

namespace DEFAULT_GROUP_IDS {
inline constexpr std::string_view capital = "grp-capital";
inline constexpr std::string_view loans = "grp-loans";
inline constexpr std::string_view current_liab = "grp-current-liab";
inline constexpr std::string_view duties_taxes = "grp-duties-taxes";
inline constexpr std::string_view sundry_creditors = "grp-creditors";
inline constexpr std::string_view fixed_assets = "grp-fixed-assets";
inline constexpr std::string_view investments = "grp-investments";
inline constexpr std::string_view current_assets = "grp-current-assets";
inline constexpr std::string_view cash_in_hand = "grp-cash";
inline constexpr std::string_view bank_accounts = "grp-bank";
inline constexpr std::string_view sundry_debtors = "grp-debtors";
inline constexpr std::string_view stock_in_hand = "grp-stock";
inline constexpr std::string_view sales_accounts = "grp-sales";
inline constexpr std::string_view direct_income = "grp-direct-income";
inline constexpr std::string_view indirect_income = "grp-indirect-income";
inline constexpr std::string_view purchase_accounts = "grp-purchase";
inline constexpr std::string_view direct_expenses = "grp-direct-exp";
inline constexpr std::string_view indirect_expenses = "grp-indirect-exp";
}  // namespace DEFAULT_GROUP_IDS

namespace DEFAULT_LEDGER_IDS {
inline constexpr std::string_view cash = "led-cash";
inline constexpr std::string_view upi_bank = "led-upi-bank";
inline constexpr std::string_view card = "led-card";  // made when first posted to
inline constexpr std::string_view sales = "led-sales";
inline constexpr std::string_view service_income = "led-service-income";
inline constexpr std::string_view sales_return = "led-sales-return";
// The one output-tax ledger of sales from before the split by head; books that hold it
// keep it and its history.
inline constexpr std::string_view gst_output = "led-gst-output";
inline constexpr std::string_view output_cgst = "led-output-cgst";
inline constexpr std::string_view output_sgst = "led-output-sgst";  // state or UT tax
inline constexpr std::string_view output_igst = "led-output-igst";
inline constexpr std::string_view output_cess = "led-output-cess";
inline constexpr std::string_view input_cgst = "led-input-cgst";
inline constexpr std::string_view input_sgst = "led-input-sgst";
inline constexpr std::string_view input_igst = "led-input-igst";
inline constexpr std::string_view input_cess = "led-input-cess";
inline constexpr std::string_view round_off = "led-round-off";
inline constexpr std::string_view purchase = "led-purchase";
inline constexpr std::string_view capital = "led-capital";
inline constexpr std::string_view debtors = "led-debtors-default";
inline constexpr std::string_view creditors = "led-creditors-default";
inline constexpr std::string_view stock = "led-stock";
inline constexpr std::string_view cogs = "led-cogs";
}  // namespace DEFAULT_LEDGER_IDS

// Role key to id, in seeding order (what the JSON boundary publishes).
const std::vector<std::pair<std::string_view, std::string_view>>& defaultGroupIds();
const std::vector<std::pair<std::string_view, std::string_view>>& defaultLedgerIds();

// The seeded records, in seeding order, all stamped with one creation moment.
std::vector<Group> defaultGroups(const std::string& createdAt);
std::vector<Ledger> defaultLedgers(const std::string& createdAt);

// Ledgers with a fixed id that the books gain only when something first posts to them, so a
// shop that never takes a card keeps the chart it had: the card receipts ledger.
std::vector<Ledger> onDemandLedgers(const std::string& createdAt);

}  // namespace tallyhall
