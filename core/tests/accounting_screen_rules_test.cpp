/*
 * Checks the rules behind the accounting screens by calling the core's functions directly:
 * starting, balancing and saving a voucher, searching vouchers, choosing a parent group, and
 * filtering and exporting the chart. A voucher form begins with startingVoucher, is evened out by
 * autoBalance and ends in saveVoucherForm, which cleans the rows before it validates them. Rules
 * without storage take plain groups, ledgers or rows; those that write use a BooksStore seeded
 * with the default chart, whose ids appear in the expected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "accounting/books_store.h"
#include "accounting/chart.h"
#include "accounting/chart_views.h"
#include "accounting/group_parent.h"
#include "accounting/statements.h"
#include "accounting/voucher_rules.h"
#include "accounting_test_support.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

using namespace testing_books;

const double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Turns form rows into one comparable line. An empty ledger is shown as ? and a NaN amount as NaN,
// which matters because NaN never equals itself and could not be checked by comparing the amounts.
std::string rowsText(const std::vector<VoucherFormRow>& rows) {
  std::string out;
  for (const VoucherFormRow& r : rows) {
    if (!out.empty()) out += ", ";
    out += (r.type == Side::Debit ? "Dr " : "Cr ") + (r.ledger_id.empty() ? "?" : r.ledger_id) +
           " " + (std::isnan(r.amount) ? "NaN" : formatNumber(r.amount));
  }
  return out;
}

TEST(VoucherForm, StartingValuesPerType) {
  // A journal starts with no ledger chosen and both rows on the debit side; the other types start
  // with a debit row followed by a credit row.
  const struct {
    const char* type;
    const char* narration;
    const char* rows;
  } cases[] = {
      {"sales", "", "Dr led-cash 0, Cr led-sales 0"},
      {"purchase", "", "Dr led-purchase 0, Cr led-cash 0"},
      {"receipt", "", "Dr led-cash 0, Cr led-debtors-default 0"},
      {"payment", "", "Dr led-creditors-default 0, Cr led-cash 0"},
      {"contra", "Cash withdrawal/deposit", "Dr led-upi-bank 0, Cr led-cash 0"},
      {"sales_return", "Goods returned by customer",
       "Dr led-sales-return 0, Cr led-debtors-default 0"},
      {"customer_return", "Refund issued to customer", "Dr led-sales-return 0, Cr led-cash 0"},
      {"journal", "", "Dr ? 0, Dr ? 0"},
  };
  for (const auto& c : cases) {
    const auto start = startingVoucher(c.type);
    ASSERT_TRUE(start.has_value()) << c.type;
    EXPECT_EQ(start->narration, c.narration) << c.type;
    EXPECT_EQ(rowsText(start->entries), c.rows) << c.type;
  }
  EXPECT_FALSE(startingVoucher("refund").has_value());
}

TEST(VoucherForm, AutoBalanceAgainstTheFirstCashCredit) {
  using R = VoucherFormRow;
  // The target for the cash credit is total debits less the credits on other ledgers, never below
  // 0: 500 − 500 = 0 in the third case, 0 − 80 cut to 0 in the fifth. Without a cash credit row
  // one is appended, even at 0. In the last case the second cash credit of 7 is not counted, or
  // the target would be 3.004; 10.004 against 10.001 is within half a paisa, so the row stays.
  const struct {
    const char* what;
    std::vector<R> rows;
    const char* balanced;
  } cases[] = {
      {"new sales voucher adds a zero cash credit",
       {{Side::Debit, "led-cash", 0}, {Side::Credit, "led-sales", 0}},
       "Dr led-cash 0, Cr led-sales 0, Cr led-cash 0"},
      {"a cash debit of 500",
       {{Side::Debit, "led-cash", 500},
        {Side::Credit, "led-sales", 0},
        {Side::Credit, "led-cash", 0}},
       "Dr led-cash 500, Cr led-sales 0, Cr led-cash 500"},
      {"then 500 on sales brings cash back to 0",
       {{Side::Debit, "led-cash", 500},
        {Side::Credit, "led-sales", 500},
        {Side::Credit, "led-cash", 500}},
       "Dr led-cash 500, Cr led-sales 500, Cr led-cash 0"},
      {"journal debit of 200",
       {{Side::Debit, "led-purchase", 200}, {Side::Debit, "", 0}},
       "Dr led-purchase 200, Dr ? 0, Cr led-cash 200"},
      {"never below zero and not-numbers count as 0",
       {{Side::Debit, "led-purchase", kNotANumber},
        {Side::Credit, "led-sales", 80},
        {Side::Credit, "led-cash", 3}},
       "Dr led-purchase NaN, Cr led-sales 80, Cr led-cash 0"},
      {"only the first cash credit moves; differences under half a paisa stay",
       {{Side::Debit, "led-cogs", 10.004},
        {Side::Credit, "led-cash", 10.001},
        {Side::Credit, "led-cash", 7}},
       "Dr led-cogs 10.004, Cr led-cash 10.001, Cr led-cash 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(rowsText(autoBalance(c.rows)), c.balanced) << c.what;
}

TEST(VoucherForm, SavingDropsEmptyRowsValidatesAndKeepsNumbersOnEdit) {
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  // No editing id makes this a new voucher, and the blank number asks for a generated one. The
  // cash row at 0 is what autoBalance leaves behind once sales covers the debit, and saving has to
  // drop it.
  VoucherForm form{std::nullopt,
                   "sales",
                   "  ",
                   "2025-05-10",
                   "  walk-in  ",
                   {{Side::Debit, "led-cash", 500},
                    {Side::Credit, "led-sales", 500},
                    {Side::Credit, "led-cash", 0}}};
  const VoucherSave saved = saveVoucherForm(store.ports, form);
  ASSERT_TRUE(saved.outcome.ok);
  EXPECT_EQ(saved.voucher["number"], "SAL-20250510-0001");
  EXPECT_EQ(saved.voucher["narration"], "walk-in");
  EXPECT_EQ(saved.voucher["source"], "manual");
  EXPECT_EQ(saved.voucher["entries"].size(), 2u);

  // Rows are cleaned before they are counted. In the second case the row of 0 and the row without
  // a ledger go, leaving one; in the third −5 and NaN become 0 and go the same way. A single row
  // is also out of balance, yet the reason given is the count, so that check comes first.
  const struct {
    const char* what;
    std::vector<VoucherFormRow> rows;
    const char* reason;
  } refusals[] = {
      {"unbalanced",
       {{Side::Debit, "led-cash", 100}, {Side::Credit, "led-sales", 90}},
       "Debit (100.00) ≠ Credit (90.00)"},
      {"rows without ledger or amount dropped",
       {{Side::Debit, "led-cash", 0}, {Side::Credit, "", 50}, {Side::Debit, "led-cash", 50}},
       "A voucher needs at least two entries."},
      {"negative and not-a-number become 0",
       {{Side::Debit, "led-cash", -5},
        {Side::Credit, "led-sales", kNotANumber},
        {Side::Debit, "led-stock", 1}},
       "A voucher needs at least two entries."},
  };
  for (const auto& c : refusals) {
    VoucherForm bad = form;
    bad.entries = c.rows;
    EXPECT_EQ(saveVoucherForm(store.ports, bad).outcome.reason, c.reason) << c.what;
  }

  // An editing id turns the same form into an update of the saved voucher. The number is left
  // empty, and the voucher must keep the one it has.
  VoucherForm edit = form;
  edit.editingId = saved.voucher["id"].get<std::string>();
  edit.number = "";
  edit.entries = {{Side::Debit, "led-upi-bank", 70}, {Side::Credit, "led-sales", 70}};
  const VoucherSave edited = saveVoucherForm(store.ports, edit);
  ASSERT_TRUE(edited.outcome.ok);
  EXPECT_EQ(edited.voucher["number"], "SAL-20250510-0001");
  EXPECT_EQ(edited.voucher["created_at"], saved.voucher["created_at"]);
  // The sales serial is still 1 after three refusals and an edit, so neither uses up a number.
  EXPECT_EQ(getAccountingSettings(store.ports)["last_serials"]["sales"], 1);
  EXPECT_EQ(getVouchers(store.ports).size(), 1u);
}

TEST(VoucherList, ContraLedgersAndSearch) {
  Books books;
  books.groups = defaultGroups("t");
  books.ledgers = defaultLedgers("t");
  // Cash Wallets sits beside the cash group, and its ledger counts as contra. Petty CASH sits
  // under grp-cash, yet its ledger does not count: being beneath the cash group is not enough, and
  // neither is the word in capitals.
  books.groups.push_back(
      Group{"grp-wallets", "Cash Wallets", std::string("grp-current-assets"), "asset"});
  books.groups.push_back(Group{"grp-petty", "Petty CASH", std::string("grp-cash"), "asset"});
  Ledger wallet;
  wallet.id = "led-wallet";
  wallet.group_id = "grp-wallets";
  Ledger petty;
  petty.id = "led-petty";
  petty.group_id = "grp-petty";
  books.ledgers.push_back(wallet);
  books.ledgers.push_back(petty);
  std::vector<std::string> contra;
  for (const Ledger& ledger : books.ledgers) {
    if (isContraLedger(ledger, books.groups)) contra.push_back(ledger.id);
  }
  EXPECT_EQ(contra, (std::vector<std::string>{"led-cash", "led-upi-bank", "led-wallet"}));

  // Entries hold ledger ids, so the search needs this map to find a ledger by name: "sales a/c"
  // appears in neither the number nor the narration.
  std::unordered_map<std::string, std::string> names;
  for (const Ledger& ledger : books.ledgers) names.emplace(ledger.id, ledger.name);
  Voucher sale;
  sale.number = "POS-INV-9";
  sale.narration = "POS INV-9 — Asha";
  sale.entries = {dr("led-cash", 1), cr("led-sales", 1)};
  // The search is trimmed and ignores letter case; an empty one matches.
  const struct {
    const char* search;
    bool match;
  } cases[] = {{"cash", true}, {"  ASHA ", true}, {"inv-9 — asha", true},
               {"", true},     {"bank", false},   {"sales a/c", true}};
  for (const auto& c : cases)
    EXPECT_EQ(voucherMatchesSearch(sale, names, c.search), c.match) << c.search;
}

// Default chart: Current Assets holds Cash-in-Hand, Bank Accounts, Sundry Debtors and Stock.
TEST(GroupParent, RefusesItselfAndEveryGroupBeneathIt) {
  const std::vector<Group> groups = defaultGroups("t");
  const struct {
    const char* group;
    const char* parent;
    bool ok;
  } cases[] = {
      {"grp-current-assets", "grp-current-assets", false},  // itself
      {"grp-current-assets", "grp-cash", false},            // its child
      {"grp-current-assets", "grp-fixed-assets", true},     // a sibling
      {"grp-cash", "grp-bank", true},                       // a sibling sub-group
      {"grp-cash", "grp-current-assets", true},             // its own parent again
      {"grp-cash", "", true},                               // to the top level
      {"grp-cash", "no-such-group", true},                  // a dangling parent is no cycle
  };
  for (const auto& c : cases) {
    const Outcome outcome = checkGroupParent(groups, c.group, c.parent);
    EXPECT_EQ(outcome.ok, c.ok) << c.group << " under " << c.parent;
    if (!c.ok) {
      EXPECT_EQ(outcome.reason, kGroupParentCycleReason);
    }
  }
}

TEST(GroupParent, TheStoreRefusesAGrandchildAsParentAndChangesNothing) {
  BooksStore store;
  ASSERT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  const Json petty =
      addGroup(store.ports,
               Json{{"name", "Petty Cash"}, {"parent_id", "grp-cash"}, {"nature", "asset"}})
          .value;
  const std::string pettyId = petty["id"].get<std::string>();
  // Petty Cash is under Cash-in-Hand, which is under Current Assets, so this parent would close a
  // loop of three groups. The patch also carries a new name, to show that it is refused as a whole
  // and the name is not saved on its own.
  const Outcome refused =
      updateGroup(store.ports, "grp-current-assets", Json{{"parent_id", pettyId}, {"name", "X"}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.reason, kGroupParentCycleReason);
  for (const Json& group : getGroups(store.ports)) {
    if (group["id"] == "grp-current-assets") {
      EXPECT_EQ(group["name"], "Current Assets");
      EXPECT_TRUE(group["parent_id"].is_null());
    }
  }
  EXPECT_TRUE(updateGroup(store.ports, pettyId, Json{{"parent_id", "grp-bank"}}).ok);
}

TEST(ChartViews, FiltersKeepThePathToEveryMatch) {
  const std::vector<Group> groups = defaultGroups("t");
  // Runs the two steps in order, visibleGroupIds for the ids to keep and groupTree for their order
  // and depth, and indents two spaces a level so that the expected lists show the nesting.
  const auto namesOf = [&](const GroupFilter& filter) {
    std::vector<std::string> names;
    for (const GroupTreeNode& node : groupTree(groups, visibleGroupIds(groups, filter))) {
      names.push_back(std::string(node.depth * 2, ' ') + node.group->name);
    }
    return names;
  };
  // Current Assets does not match "cash" itself; it is kept because its child does.
  EXPECT_EQ(namesOf({"cash", "", "all"}),
            (std::vector<std::string>{"Current Assets", "  Cash-in-Hand"}));
  EXPECT_EQ(namesOf({"", "", "pl"}),
            (std::vector<std::string>{"Direct Expenses", "Direct Incomes", "Indirect Expenses",
                                      "Indirect Incomes", "Purchase Accounts", "Sales Accounts"}));
  EXPECT_EQ(namesOf({"", "liability", "bs"}),
            (std::vector<std::string>{"Current Liabilities", "  Duties & Taxes",
                                      "  Sundry Creditors", "Loans (Liability)"}));
  EXPECT_EQ(namesOf({"", "", "all"}).size(), 18u);
  EXPECT_TRUE(namesOf({"zzz", "", "all"}).empty());
}

TEST(ChartViews, BalancesExportsAndCustomerBreakdown) {
  BooksStore store;
  EXPECT_EQ(seedDefaultsIfNeeded(store.ports), WriteStatus::Ok);
  addManualVoucher(store.ports, "sales", "2025-05-01",
                   {dr("led-cash", 118), cr("led-sales", 100), cr("led-gst-output", 18)},
                   "POS INV-1 — Asha");
  addManualVoucher(store.ports, "sales", "2025-05-02", {dr("led-cash", 50), cr("led-sales", 50)},
                   "POS INV-2 — asha ");
  addManualVoucher(store.ports, "sales", "2025-05-03", {dr("led-cash", 500), cr("led-sales", 500)},
                   "POS INV-3");
  const Books books = store.books();
  const auto balances = ledgerBalances(books, {});

  const auto totals = groupBalances(balances);
  // 118 + 50 + 500 = 668. Balances are added to the group a ledger belongs to directly and are not
  // carried up, so the parent has no entry at all.
  EXPECT_EQ(totals.at("grp-cash"), 668);
  EXPECT_EQ(totals.count("grp-current-assets"), 0u);

  const Json chart = chartExportRows(books.groups, books.ledgers, balances);
  ASSERT_EQ(chart.size(), 19u);
  EXPECT_EQ(chart[0][1], "Path");
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < chart.size(); ++i) paths.push_back(chart[i][1]);
  // The paths leave out the heading row, so position at + 2 there is row at + 3 of the chart.
  const auto at = std::find(paths.begin(), paths.end(), "Current Assets") - paths.begin();
  EXPECT_EQ(paths[at + 1], "Current Assets / Bank Accounts");
  EXPECT_EQ(paths[at + 2], "Current Assets / Cash-in-Hand");
  EXPECT_EQ(chart[at + 3], (Json::array({"Cash-in-Hand", "Current Assets / Cash-in-Hand", "asset",
                                         "Current Assets", "", "Yes", 1, 668, ""})));

  const auto shown = shownLedgers(books.ledgers, "a/c", "");
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].name, "Cash A/c");
  const Json ledgerRows =
      ledgerExportRows(shownLedgers(books.ledgers, "", "grp-sales"), books.groups, balances);
  // Sales is 100 + 50 + 500 = 650 on the credit side. The balance is written without a sign and
  // its side goes in a column of its own, which stays empty for the untouched ledger in the next
  // row.
  EXPECT_EQ(ledgerRows[1], (Json::array({"Sales A/c", "Sales Accounts", 0, "Dr", 0, 650, 650, "Cr",
                                         "", "", "", "Yes"})));
  EXPECT_EQ(ledgerRows[2][7], "");

  const auto statement = ledgerStatement(books, "led-sales", {});
  const auto breakdown = customerBreakdown(*statement);
  // Customers are told apart by the name after the dash in the narration, trimmed and in lower
  // case, so both spellings of Asha share one key and 100 + 50 = 150; the name shown keeps its
  // capital. INV-3 names nobody and falls under Manual / Other.
  ASSERT_EQ(breakdown.size(), 2u);
  EXPECT_EQ(breakdown[0].name, "Manual / Other");
  EXPECT_EQ(breakdown[0].credit, 500);
  EXPECT_EQ(breakdown[1].key, "asha");
  EXPECT_EQ(breakdown[1].name, "Asha");
  EXPECT_EQ(breakdown[1].rows.size(), 2u);
  EXPECT_EQ(breakdown[1].credit, 150);
}

}  // namespace
}  // namespace tallyhall
