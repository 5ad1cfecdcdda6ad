/*
 * Holds the seed tables of the starting chart and turns them into records. Each table is built
 * once, on first use, and both the role-to-id lists and the Group and Ledger records are derived
 * from it, so they share its order. A role is only a lookup key and is not copied into a record;
 * the id is what ledgers and sub-groups point at.
 */
#include "accounting/chart.h"

#include <string>

namespace tallyhall {
namespace {

// The views refer to string literals, which live as long as the program, so the lists built from
// them can be handed out freely. An empty parent marks a top-level group.
struct GroupSeed {
  std::string_view role, id, name, parent, nature;
  bool is_pl;
};

const std::vector<GroupSeed>& groupSeeds() {
  // The ids repeat the constants of DEFAULT_GROUP_IDS and must stay equal to them, or code using
  // the constants would miss the seeded group. A parent names another row by id and is listed
  // before its sub-groups. is_pl is true for the income and expense rows and false for the equity,
  // liability and asset ones.
  static const std::vector<GroupSeed> seeds = {
      {"capital", "grp-capital", "Capital Account", "", "equity", false},
      {"loans", "grp-loans", "Loans (Liability)", "", "liability", false},
      {"current_liab", "grp-current-liab", "Current Liabilities", "", "liability", false},
      {"duties_taxes", "grp-duties-taxes", "Duties & Taxes", "grp-current-liab", "liability",
       false},
      {"sundry_creditors", "grp-creditors", "Sundry Creditors", "grp-current-liab", "liability",
       false},
      {"fixed_assets", "grp-fixed-assets", "Fixed Assets", "", "asset", false},
      {"investments", "grp-investments", "Investments", "", "asset", false},
      {"current_assets", "grp-current-assets", "Current Assets", "", "asset", false},
      {"cash_in_hand", "grp-cash", "Cash-in-Hand", "grp-current-assets", "asset", false},
      {"bank_accounts", "grp-bank", "Bank Accounts", "grp-current-assets", "asset", false},
      {"sundry_debtors", "grp-debtors", "Sundry Debtors", "grp-current-assets", "asset", false},
      {"stock_in_hand", "grp-stock", "Stock-in-Hand", "grp-current-assets", "asset", false},
      {"sales_accounts", "grp-sales", "Sales Accounts", "", "income", true},
      {"direct_income", "grp-direct-income", "Direct Incomes", "", "income", true},
      {"indirect_income", "grp-indirect-income", "Indirect Incomes", "", "income", true},
      {"purchase_accounts", "grp-purchase", "Purchase Accounts", "", "expense", true},
      {"direct_expenses", "grp-direct-exp", "Direct Expenses", "", "expense", true},
      {"indirect_expenses", "grp-indirect-exp", "Indirect Expenses", "", "expense", true},
  };
  return seeds;
}

struct LedgerSeed {
  std::string_view role, id, name, group;
};

const std::vector<LedgerSeed>& ledgerSeeds() {
  // The last column must be an id from groupSeeds; any other would leave the ledger with an empty
  // group name in the views. Sales returns share grp-sales with sales, so groupBalances puts both
  // into one total.
  static const std::vector<LedgerSeed> seeds = {
      {"cash", "led-cash", "Cash A/c", "grp-cash"},
      {"upi_bank", "led-upi-bank", "UPI / Bank A/c", "grp-bank"},
      {"sales", "led-sales", "Sales A/c", "grp-sales"},
      {"service_income", "led-service-income", "Service Income", "grp-direct-income"},
      {"sales_return", "led-sales-return", "Sales Return A/c", "grp-sales"},
      {"gst_output", "led-gst-output", "GST Output", "grp-duties-taxes"},
      {"purchase", "led-purchase", "Purchase A/c", "grp-purchase"},
      {"capital", "led-capital", "Owner's Capital A/c", "grp-capital"},
      {"debtors", "led-debtors-default", "Sundry Debtors", "grp-debtors"},
      {"creditors", "led-creditors-default", "Sundry Creditors", "grp-creditors"},
      {"stock", "led-stock", "Stock-in-Hand", "grp-stock"},
      {"cogs", "led-cogs", "Cost of Goods Sold", "grp-direct-exp"},
      // A shop's state tax and union territory tax never meet (its state levies one of
      // them), and the returns carry both in one column: one ledger holds either.
      {"output_cgst", "led-output-cgst", "Output CGST", "grp-duties-taxes"},
      {"output_sgst", "led-output-sgst", "Output SGST/UTGST", "grp-duties-taxes"},
      {"output_igst", "led-output-igst", "Output IGST", "grp-duties-taxes"},
      {"output_cess", "led-output-cess", "Output Cess", "grp-duties-taxes"},
      {"input_cgst", "led-input-cgst", "Input CGST", "grp-duties-taxes"},
      {"input_sgst", "led-input-sgst", "Input SGST/UTGST", "grp-duties-taxes"},
      {"input_igst", "led-input-igst", "Input IGST", "grp-duties-taxes"},
      {"input_cess", "led-input-cess", "Input Cess", "grp-duties-taxes"},
      {"round_off", "led-round-off", "Round Off", "grp-indirect-exp"},
  };
  return seeds;
}

// Kept apart from ledgerSeeds so that defaultLedgers and defaultLedgerIds leave these out: the
// card role is absent from the published role list, and its id is found in DEFAULT_LEDGER_IDS
// instead.
const std::vector<LedgerSeed>& onDemandSeeds() {
  static const std::vector<LedgerSeed> seeds = {
      {"card", "led-card", "Card Receipts A/c", "grp-bank"},
  };
  return seeds;
}

// Fields not set here, such as the opening balance and the party's details, keep the defaults of
// Ledger.
std::vector<Ledger> ledgersOf(const std::vector<LedgerSeed>& seeds, const std::string& createdAt) {
  std::vector<Ledger> ledgers;
  for (const LedgerSeed& seed : seeds) {
    Ledger ledger;
    ledger.id = seed.id;
    ledger.name = seed.name;
    ledger.group_id = seed.group;
    ledger.is_default = true;
    ledger.created_at = createdAt;
    ledgers.push_back(std::move(ledger));
  }
  return ledgers;
}

}  // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& defaultGroupIds() {
  // The lambda runs once, at the first call; later calls return the same list, so a reference to
  // it stays valid.
  static const auto ids = [] {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const GroupSeed& seed : groupSeeds()) out.emplace_back(seed.role, seed.id);
    return out;
  }();
  return ids;
}

const std::vector<std::pair<std::string_view, std::string_view>>& defaultLedgerIds() {
  static const auto ids = [] {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const LedgerSeed& seed : ledgerSeeds()) out.emplace_back(seed.role, seed.id);
    return out;
  }();
  return ids;
}

std::vector<Group> defaultGroups(const std::string& createdAt) {
  std::vector<Group> groups;
  for (const GroupSeed& seed : groupSeeds()) {
    Group group;
    group.id = seed.id;
    group.name = seed.name;
    // parent_id stays unset for a top-level group instead of holding empty text: groupTree starts
    // from the groups without a parent_id, so one holding empty text would not be placed.
    if (!seed.parent.empty()) group.parent_id = std::string(seed.parent);
    group.nature = seed.nature;
    group.is_pl = seed.is_pl;
    group.is_default = true;
    group.created_at = createdAt;
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<Ledger> defaultLedgers(const std::string& createdAt) {
  return ledgersOf(ledgerSeeds(), createdAt);
}

std::vector<Ledger> onDemandLedgers(const std::string& createdAt) {
  return ledgersOf(onDemandSeeds(), createdAt);
}

}  // namespace tallyhall
