/*
 * Checks the back-office rules for reading the books: when amounts count as balanced, how the
 * trial balance is grouped, when a margin or a balance side exists, and which nameless groups and
 * ledgers are refused. Plain helpers such as amountsBalance, trialGroups and percentOf are called
 * directly; the rest goes through callAsOwner, with an operation name and Json arguments, on a
 * BooksStore built inside the test. Tests that post to or read ledgers call seedDefaultsIfNeeded
 * first, since ids such as led-cash come from the default chart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/trial_groups.h"
#include "accounting_test_support.h"
#include "api/invoke.h"
#include "numeric/balance.h"
#include "numeric/number_text.h"
#include "numeric/percent.h"
#include "owner_calls.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// One rule says balanced everywhere: a paisa apart is out of balance, even where the
// doubles' difference comes out a hair under 0.01 (8.02 − 8.01), and half a paisa of
// adding-up noise is not.
TEST(BackOfficeRules, AmountsBalanceOnlyWhenTheyAgreeToThePaisa) {
  // The limit is pinned from both sides: 0.004 apart still balances and 0.006 apart does not. The
  // larger figure stands on the debit side in one row and on the credit side in the other, so the
  // sign of the difference must not matter.
  const struct {
    double debit, credit;
    bool balanced;
  } cases[] = {
      {100, 100, true},     {8.02, 8.01, false},   {20.02, 20.01, false}, {0.1 + 0.2, 0.3, true},
      {100.004, 100, true}, {100, 100.006, false}, {0, 0, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(amountsBalance(c.debit, c.credit), c.balanced)
        << formatNumber(c.debit) << " against " << formatNumber(c.credit);
  }
}

// Opening balances a paisa apart leave the books out of balance on every statement that
// says so, and the statements say it from the core's one rule.
TEST(BackOfficeRules, StatementsCallBooksAPaisaApartUnbalanced) {
  const struct {
    double cash, capital;
    bool balanced;
    double difference;
  } cases[] = {{8.01, 8.01, true, 0}, {8.02, 8.01, false, 0.01}, {20.01, 20.02, false, 0.01}};
  for (const auto& c : cases) {
    // A fresh store for each case keeps the opening balances of one case out of the next.
    BooksStore store;
    Ports& p = store.ports;
    callAsOwner(p, "seedDefaultsIfNeeded", Json::object());
    callAsOwner(p, "updateLedger",
                Json{{"id", "led-cash"},
                     {"patch", Json{{"opening_balance", c.cash}, {"opening_type", "debit"}}}});
    callAsOwner(p, "updateLedger",
                Json{{"id", "led-capital"},
                     {"patch", Json{{"opening_balance", c.capital}, {"opening_type", "credit"}}}});
    const std::string what = formatNumber(c.cash) + " against " + formatNumber(c.capital);

    const Json trial = callAsOwner(p, "getTrialBalance", Json::object());
    EXPECT_EQ(trial["balanced"], c.balanced) << what;
    // The comparison is exact, and 8.02 − 8.01 in doubles is not exactly 0.01, so the reported
    // difference has to be rounded to the paisa. The third case has the larger amount on the
    // credit side, 20.01 against 20.02, and still expects 0.01: the difference carries no sign.
    EXPECT_EQ(trial["difference"], c.difference) << what;
    const Json sheet = callAsOwner(p, "getBalanceSheet", Json::object());
    EXPECT_EQ(sheet["balanced"], c.balanced) << what;
    EXPECT_EQ(sheet["difference"], c.difference) << what;
    EXPECT_EQ(callAsOwner(p, "getAccountsDashboard", Json::object())["balance_sheet"]["balanced"],
              c.balanced)
        << what;
  }
}

// Flattens the groups into one line, so that one string comparison checks group order, sums and
// ledger order together. Each group ends with a space, which the expected texts must repeat; no
// groups give an empty string.
std::string groupsText(const std::vector<TrialGroup>& groups) {
  std::string out;
  for (const TrialGroup& g : groups) {
    out += g.name + " " + formatNumber(g.debit) + "/" + formatNumber(g.credit) + " [";
    for (const TrialBalanceRow& r : g.rows) out += r.ledger_name + ";";
    out += "] ";
  }
  return out;
}

// Uses one name as both ledger id and ledger name, and fills both pairs of figures with the same
// debit and credit, so the expected sums are the same whichever pair the grouping adds up.
TrialBalanceRow trialRow(std::string ledger, std::string group, double debit, double credit) {
  return TrialBalanceRow{ledger, ledger, std::move(group), debit, credit, debit, credit};
}

// The trial balance is read by group: groups and their ledgers in name order whatever the
// letter case, and each group's sums to the paisa.
TEST(BackOfficeRules, TheTrialBalanceIsGroupedAndSummedByTheCore) {
  // UPI is given before Axis but must be listed after it, and their 40 and 0.5 make the group's
  // 40.5. In the last case 0.1 + 0.2 comes out slightly above 0.3 in doubles, and the group must
  // still read 0.3.
  const struct {
    const char* what;
    std::vector<TrialBalanceRow> rows;
    const char* groups;
  } cases[] = {
      {"no balances", {}, ""},
      {"groups and ledgers by name, letter case aside",
       {trialRow("Sales A/c", "sales Accounts", 0, 100), trialRow("UPI", "Bank Accounts", 40, 0),
        trialRow("cash A/c", "Cash-in-Hand", 78, 0), trialRow("Axis", "Bank Accounts", 0.5, 0),
        trialRow("GST", "Duties & Taxes", 0, 18.5)},
       "Bank Accounts 40.5/0 [Axis;UPI;] Cash-in-Hand 78/0 [cash A/c;] "
       "Duties & Taxes 0/18.5 [GST;] sales Accounts 0/100 [Sales A/c;] "},
      {"a group's sums are rounded to the paisa",
       {trialRow("A", "Sundry Debtors", 0.1, 0), trialRow("B", "Sundry Debtors", 0.2, 0)},
       "Sundry Debtors 0.3/0 [A;B;] "},
  };
  for (const auto& c : cases) {
    TrialBalance trial;
    trial.rows = c.rows;
    EXPECT_EQ(groupsText(trialGroups(trial)), c.groups) << c.what;
  }

  // The same grouping is now read through getTrialBalance. A sale of 100 without tax moves cash
  // and sales alone, hence two groups.
  BooksStore store;
  Ports& p = store.ports;
  callAsOwner(p, "seedDefaultsIfNeeded", Json::object());
  callAsOwner(p, "postPOSTransaction",
              Json{{"transaction",
                    saleJson({.items = {{100, 1}}, .subtotal = 100, .tax = 0, .total = 100})}});
  const Json groups = callAsOwner(p, "getTrialBalance", Json::object())["groups"];
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]["name"], "Cash-in-Hand");
  EXPECT_EQ(groups[0]["debit"], 100);
  EXPECT_EQ(groups[0]["rows"][0]["ledger_id"], "led-cash");
  EXPECT_EQ(groups[1]["credit"], 100);
}

// A margin is a share of what it was earned on; without income there is no margin to show.
TEST(BackOfficeRules, MarginsAreAShareOfTheIncomeAndNothingWithoutIncome) {
  // 25 of 200 is 12.5 percent and a loss of 10 on 50 is −20, so a negative part is kept. A whole
  // of 0 or below gives nullopt instead of a division.
  const struct {
    double part, whole;
    std::optional<double> percent;
  } cases[] = {{25, 200, 12.5}, {-10, 50, -20}, {5, 0, std::nullopt}, {1, -5, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(percentOf(c.part, c.whole), c.percent)
        << formatNumber(c.part) << " of " << formatNumber(c.whole);
  }

  BooksStore store;
  Ports& p = store.ports;
  callAsOwner(p, "seedDefaultsIfNeeded", Json::object());
  EXPECT_TRUE(callAsOwner(p, "getProfitAndLoss", Json::object())["margin_percent"].is_null());
  // One item sells at 200 and cost 150, so the profit is 50 and the margin 50 / 200 = 25 percent.
  // No other expense is posted, which is why the trading account and the profit and loss account
  // show the same figure.
  callAsOwner(
      p, "postPOSTransaction",
      Json{{"transaction",
            saleJson(
                {.items = {{200, 1, "product", 150}}, .subtotal = 200, .tax = 0, .total = 200})}});
  EXPECT_EQ(callAsOwner(p, "getProfitAndLoss", Json::object())["margin_percent"], 25);
  EXPECT_EQ(callAsOwner(p, "getTradingAccount", Json::object())["margin_percent"], 25);
}

// A group or a ledger without a name is refused by the core itself, whoever calls it, with
// what to type; nothing is written.
TEST(BackOfficeRules, GroupsAndLedgersWithoutANameAreRefused) {
  BooksStore store;
  Ports& p = store.ports;
  callAsOwner(p, "seedDefaultsIfNeeded", Json::object());
  const std::string groupName = "Type the group's name: a group is known by it in every statement.";
  const std::string ledgerName =
      "Type the ledger's name: a ledger is known by it in every voucher.";
  const std::string ledgerGroup =
      "Pick the ledger's group: it decides where the ledger is reported.";
  // The cases share one store and run in order, so an accepted one changes what later ones see. An
  // empty, blank or absent name is refused when adding; in an update an absent name means the
  // patch leaves it alone, so a patch of notes passes.
  const struct {
    const char* operation;
    Json arguments;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {"addGroup", Json{{"group", Json{{"name", ""}, {"nature", "asset"}}}}, groupName},
      {"addGroup", Json{{"group", Json{{"name", "   "}, {"nature", "asset"}}}}, groupName},
      {"addGroup", Json{{"group", Json{{"nature", "asset"}}}}, groupName},
      {"updateGroup", Json{{"id", "grp-cash"}, {"patch", Json{{"name", " "}}}}, groupName},
      {"updateGroup", Json{{"id", "grp-cash"}, {"patch", Json{{"notes", "till"}}}}, ""},
      {"addLedger", Json{{"ledger", Json{{"name", ""}, {"group_id", "grp-cash"}}}}, ledgerName},
      {"addLedger", Json{{"ledger", Json{{"name", "Petty cash"}, {"group_id", ""}}}}, ledgerGroup},
      {"updateLedger", Json{{"id", "led-cash"}, {"patch", Json{{"name", ""}}}}, ledgerName},
      {"updateLedger", Json{{"id", "led-cash"}, {"patch", Json{{"notes", "drawer"}}}}, ""},
      {"addLedger", Json{{"ledger", Json{{"name", "Petty cash"}, {"group_id", "grp-cash"}}}}, ""},
  };
  const std::size_t groups = callAsOwner(p, "getGroups", Json::object()).size();
  const std::size_t ledgers = callAsOwner(p, "getLedgers", Json::object()).size();
  for (const auto& c : cases) {
    const Json answer = callAsOwner(p, c.operation, c.arguments);
    const std::string what = std::string(c.operation) + " " + toJsonText(c.arguments);
    if (c.refusal.empty()) {
      // Acceptance is read as the lack of a refusal: an answer that is no object, or an object
      // without "ok", counts as accepted.
      EXPECT_FALSE(answer.is_object() && answer.value("ok", true) == false) << what;
    } else {
      // The extra parentheses keep the macro from splitting the braced list at its commas.
      EXPECT_EQ(answer, (Json{{"ok", false}, {"reason", c.refusal}})) << what;
    }
  }
  // No accepted case adds a group, and exactly one, the last, adds a ledger; a refused call that
  // had written a new entry would shift these counts.
  EXPECT_EQ(callAsOwner(p, "getGroups", Json::object()).size(), groups);
  EXPECT_EQ(callAsOwner(p, "getLedgers", Json::object()).size(), ledgers + 1);
  EXPECT_EQ(callAsOwner(p, "getLedgers", Json::object())[0]["name"], "Cash A/c");
}

// The product form's figures as it is typed: the opening stock's value is the amount the
// journal will post; the margin is taken on the price. Nothing for services, untracked
// items or figures not above 0.
TEST(BackOfficeRules, TheProductFormShowsTheCoresOpeningValueAndMargin) {
  BooksStore store;
  Ports& p = store.ports;
  const auto form = [](bool track, const char* quantity, const char* cost, const char* price) {
    return Json{{"name", "Tea"},
                {"price", price},
                {"trackStock", track},
                {"quantity", quantity},
                {"costPrice", cost}};
  };
  // These rows expect an opening value when adding is true and a margin when it is false. 12 × 7.5
  // gives 90, and 3 × 0.335 = 1.005 is rounded up to 1.01. A price of 120 with a cost of 90 leaves
  // 30, which is 30 / 120 = 25 percent; measured on the cost it would be 33.3.
  const struct {
    const char* kind;
    bool adding;
    Json form;
    Json opening, marginAmount, marginPercent;
  } cases[] = {
      {"products", true, form(true, "12", "7.5", "10"), 90, nullptr, nullptr},
      {"products", true, form(true, "3", "0.335", "1"), 1.01, nullptr, nullptr},
      {"products", true, form(true, "0", "7.5", "10"), nullptr, nullptr, nullptr},
      {"products", true, form(false, "12", "7.5", "10"), nullptr, nullptr, nullptr},
      {"services", true, form(true, "12", "7.5", "10"), nullptr, nullptr, nullptr},
      {"products", false, form(true, "12", "90", "120"), nullptr, 30, 25},
      {"products", false, form(true, "12", "90", ""), nullptr, nullptr, nullptr},
      {"products", false, form(true, "12", "", "120"), nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const Json figures = callAsOwner(
        p, "catalogFormFigures", Json{{"kind", c.kind}, {"adding", c.adding}, {"form", c.form}});
    const std::string what = std::string(c.kind) + " " + toJsonText(c.form);
    EXPECT_EQ(figures["opening_stock_value"], c.opening) << what;
    EXPECT_EQ(figures["margin_amount"], c.marginAmount) << what;
    EXPECT_EQ(figures["margin_percent"], c.marginPercent) << what;
  }
}

// A balance is printed with the side it stands on, from the core: a nil balance stands on
// neither, in the ledgers' list and in a ledger statement's running balance alike.
TEST(BackOfficeRules, ABalanceStandsOnItsSideAndANilOneOnNeither) {
  BooksStore store;
  Ports& p = store.ports;
  callAsOwner(p, "seedDefaultsIfNeeded", Json::object());
  const auto entry = [](const char* ledger, double amount, const char* side) {
    return Json{{"ledger_id", ledger}, {"amount", amount}, {"type", side}};
  };
  const auto journal = [&](const char* date, Json entries) {
    callAsOwner(p, "addVoucher",
                Json{{"voucher", Json{{"type", "journal"},
                                      {"date", date},
                                      {"narration", ""},
                                      {"entries", std::move(entries)}}}});
  };
  journal("2025-05-01",
          Json::array({entry("led-cash", 100, "debit"), entry("led-capital", 100, "credit")}));
  journal("2025-05-02",
          Json::array({entry("led-capital", 100, "debit"), entry("led-cash", 100, "credit")}));
  journal("2025-05-03",
          Json::array({entry("led-capital", 40, "debit"), entry("led-cash", 40, "credit")}));

  const Json rows = callAsOwner(p, "getLedgerStatement", Json{{"ledgerId", "led-cash"}})["rows"];
  ASSERT_EQ(rows.size(), 3u);
  // Cash goes to 100 Dr, then 100 − 100 = 0, then 40 Cr, so the middle row has an empty side.
  const char* running[] = {"Dr", "", "Cr"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i]["running_side"], running[i]) << i;

  // Cash closes at 100 − 140, that is 40 Cr, and capital mirrors it at 40 Dr. led-sales was never
  // posted to and must be listed all the same, with an empty side.
  const struct {
    const char* ledger;
    const char* side;
  } closing[] = {{"led-cash", "Cr"}, {"led-capital", "Dr"}, {"led-sales", ""}};
  const Json shown = callAsOwner(p, "getShownLedgers", Json::object())["ledgers"];
  for (const auto& c : closing) {
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const Json& figures) {
      return figures["ledger"]["id"] == c.ledger;
    });
    ASSERT_NE(found, shown.end()) << c.ledger;
    EXPECT_EQ((*found)["side"], c.side) << c.ledger;
  }
}

}  // namespace
}  // namespace tallyhall
