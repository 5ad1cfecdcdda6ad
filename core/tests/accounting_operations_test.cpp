/*
 * Drives the accounting operations by name with JSON arguments, as the owner, and checks the
 * replies the screens work from. The tests seed the default chart where the ledgers matter, put a
 * few vouchers or a sale in, and read the same books back through several operations, so that
 * posting, statements, search and dashboard have to agree. Two kinds of failure are kept apart: a
 * refusal answers ok false with a reason, while a malformed call answers an error member. Bulk
 * replies are compared as raw text where their exact form counts.
 */
#include <gtest/gtest.h>

#include "accounting_test_support.h"
#include "api/invoke.h"
#include "owner_calls.h"

namespace tallyhall {
namespace {

using namespace testing_books;

Json call(Ports& ports, std::string_view operation, const Json& arguments) {
  return callAsOwner(ports, operation, arguments);
}

TEST(AccountingOperations, ASaleTravelsFromPostingToTheStatements) {
  BooksStore store;
  Ports& p = store.ports;
  call(p, "seedDefaultsIfNeeded", Json::object());
  // A sale of 100 with 18 tax puts 118 into cash. Only the 100 is income, so the profit below is
  // 100 while both sides of the trial balance reach 118.
  call(p, "postPOSTransaction",
       Json{{"transaction", saleJson({.items = {{100, 1}},
                                      .subtotal = 100,
                                      .taxEnabled = true,
                                      .tax = 18,
                                      .total = 118,
                                      .customer = "Asha"})}});

  // The empty end date leaves the period open.
  const Json trial =
      call(p, "getTrialBalance", Json{{"range", Json{{"from", "2025-04-01"}, {"to", ""}}}});
  EXPECT_EQ(trial["debit_total"], 118);
  EXPECT_EQ(trial["credit_total"], 118);
  EXPECT_EQ(call(p, "getProfitAndLoss", Json::object())["net_profit"], 100);
  EXPECT_EQ(call(p, "getBalanceSheet", Json{{"asOf", "2025-05-10"}})["total_right"], 118);
  EXPECT_EQ(call(p, "getDayBook", Json{{"range", Json::object()}}).size(), 1u);
  EXPECT_EQ(call(p, "getLedgerStatement", Json{{"ledgerId", "led-cash"}})["closing_debit"], 118);
  // An unknown ledger gives null, not an error.
  EXPECT_TRUE(call(p, "getLedgerStatement", Json{{"ledgerId", "led-none"}}).is_null());
  EXPECT_EQ(call(p, "getCurrentFinancialYear", Json::object())["label"], "FY 2025-26");
  EXPECT_EQ(call(p, "periodPreset", Json{{"preset", "all"}})["slug"], "all-time");
  EXPECT_EQ(call(p, "getCustomerBreakdown", Json{{"ledgerId", "led-sales"}})["lines"][0]["name"],
            "Asha");
  // The search ignores case: "asha" finds the sale to Asha.
  EXPECT_EQ(call(p, "searchVouchers", Json{{"search", "asha"}})["vouchers"].size(), 1u);
  EXPECT_EQ(call(p, "getAccountsDashboard", Json::object())["income_total"], 100);
  EXPECT_EQ(call(p, "getAccountingConstants", Json::object())["DEFAULT_LEDGER_IDS"]["debtors"],
            "led-debtors-default");
}

// The clock stands at 15 December 2026, inside the year that ends on 31 March 2027. The sale gives
// the year something to carry over, so a close that went through by mistake would show as a second
// voucher.
TEST(AccountingOperations, AYearNotOverClosesOnlyWhenTheEarlyCloseIsConfirmed) {
  BooksStore store(utcMoment(2026, 12, 15));
  Ports& p = store.ports;
  call(p, "seedDefaultsIfNeeded", Json::object());
  call(p, "postPOSTransaction",
       Json{{"transaction", saleJson({.items = {{100, 1}},
                                      .subtotal = 100,
                                      .total = 100,
                                      .date = "15/12/2026",
                                      .createdAt = "2026-12-15T06:30:00.000Z"})}});
  const Json dashboard = call(p, "getAccountsDashboard", Json::object());
  EXPECT_EQ(dashboard["financial_year"]["to"], "2027-03-31");
  EXPECT_EQ(dashboard["year_over"], false);

  // Refused for any options that do not confirm it, with nothing written.
  for (const Json& options : {Json::object(), Json{{"post_closing_journal", false}},
                              Json{{"close_early", false}}, Json{{"close_early", "yes"}}}) {
    // Only the boolean true confirms an early close; the text "yes" counts for no more than a
    // missing member.
    EXPECT_EQ(call(p, "closeFinancialYear", Json{{"options", options}}),
              (Json{{"ok", false},
                    {"reason",
                     "FY 2026-27 is not over yet: it runs until 2027-03-31. Close it after that "
                     "day, or confirm that you mean to close it early."}}))
        << options;
  }
  // Leaving out the options altogether is refused in the same way.
  EXPECT_EQ(call(p, "closeFinancialYear", Json::object())["ok"], false);
  // Still only the sale: the refused closes posted no journal and did not move the year.
  EXPECT_EQ(call(p, "getVouchers", Json::object()).size(), 1u);
  EXPECT_EQ(call(p, "getCurrentFinancialYear", Json::object())["label"], "FY 2026-27");

  const Json early = call(p, "closeFinancialYear", Json{{"options", Json{{"close_early", true}}}});
  EXPECT_EQ(early["ok"], true);
  EXPECT_EQ(early["closure"]["to"], "2027-03-31");
  EXPECT_EQ(call(p, "getCurrentFinancialYear", Json::object())["label"], "FY 2027-28");

  // Once a year's last day has passed it closes without more ado.
  store.at(utcMoment(2028, 4, 1));
  // The early close made FY 2027-28 the current year, and the clock is now one day past its end,
  // so the close below needs no options.
  EXPECT_EQ(call(p, "getAccountsDashboard", Json::object())["year_over"], true);
  EXPECT_EQ(call(p, "closeFinancialYear", Json::object())["closure"]["to"], "2028-03-31");
}

// The refusals come first, with reasons worded for the user, and the calls with unusable arguments
// last.
TEST(AccountingOperations, RefusalsAndMalformedCalls) {
  BooksStore store;
  Ports& p = store.ports;
  call(p, "seedDefaultsIfNeeded", Json::object());
  EXPECT_EQ(call(p, "deleteGroup", Json{{"id", "grp-cash"}}),
            (Json{{"ok", false}, {"reason", "Cannot delete a default group."}}));
  // Both amounts are 100, so the missing ledger of the second entry is the only thing left to
  // refuse.
  EXPECT_EQ(
      call(p, "validateEntries",
           Json{{"entries",
                 Json::array({Json{{"ledger_id", "led-cash"}, {"amount", 100}, {"type", "debit"}},
                              Json{{"amount", 100}, {"type", "credit"}}})}}),
      (Json{{"ok", false}, {"reason", "Every entry needs a ledger."}}));
  EXPECT_EQ(call(p, "reopenLastFinancialYear", Json::object())["reason"], "No closures to undo.");
  // Closing without a journal still moves the books on, so the next close starts at 2026-04-01.
  EXPECT_EQ(
      call(p, "closeFinancialYear",
           Json{{"options", Json{{"post_closing_journal", false}, {"close_early", true}}}})["ok"],
      true);
  EXPECT_EQ(call(p, "closeFinancialYear",
                 Json{{"options", Json{{"close_early", true}}}})["closure"]["from"],
            "2026-04-01");

  const Json form{
      {"type", "sales"},
      {"number", ""},
      {"date", "2025-05-10"},
      {"narration", ""},
      {"entries",
       Json::array({Json{{"type", "debit"}, {"ledger_id", "led-cash"}, {"amount", "100"}},
                    Json{{"type", "credit"}, {"ledger_id", "led-sales"}, {"amount", "90.5"}}})}};
  EXPECT_EQ(call(p, "saveVoucherForm", Json{{"form", form}})["reason"],
            "Debit (100.00) ≠ Credit (90.50)");
  // The balancing entry is appended after the two given ones, hence index 2, and carries the
  // difference: 100 - 90.5 = 9.5.
  EXPECT_EQ(call(p, "autoBalance", Json{{"entries", form["entries"]}})[2]["amount"], 9.5);

  // In turn: a required argument missing, a text where an object belongs, an array where an object
  // belongs, and two names outside the known choices.
  for (const auto& [operation, arguments] :
       std::vector<std::pair<std::string, Json>>{{"deleteGroup", Json::object()},
                                                 {"getTrialBalance", Json{{"range", "fy"}}},
                                                 {"addVoucher", Json{{"voucher", Json::array()}}},
                                                 {"periodPreset", Json{{"preset", "decade"}}},
                                                 {"startingVoucher", Json{{"type", "gift"}}}}) {
    EXPECT_TRUE(call(p, operation, arguments).contains("error")) << operation;
  }
}

// The day book and the search write vouchers straight to text; each must read exactly as
// the stored record does (same members in the same order, optional ones only when present,
// texts escaped and amounts in the browser's form).
// The totals under the voucher form: a fresh form, with nothing typed, is not balanced.
TEST(AccountingOperations, TheVoucherFormIsBalancedOnlyWithEqualAmountsOnBothSides) {
  // The balance has three states, because 0 against 0 is equal but must read as "empty" and not as
  // "balanced".
  BooksStore store;
  Ports& p = store.ports;
  // The amount is a Json so that a row can hold typed text or a number; the case with equal sides
  // mixes "100" and 100.
  const auto row = [](const char* side, const char* ledger, Json amount) {
    return Json{{"type", side}, {"ledger_id", ledger}, {"amount", std::move(amount)}};
  };
  const struct {
    const char* what;
    Json entries;
    double debit, credit;
    const char* balance;
  } cases[] = {
      {"a fresh sales voucher",
       call(p, "startingVoucher", Json{{"type", "sales"}})["balanced_entries"], 0, 0, "empty"},
      {"blank fields", Json::array({row("debit", "", ""), row("credit", "", "")}), 0, 0, "empty"},
      {"equal sides",
       Json::array({row("debit", "led-cash", "100"), row("credit", "led-sales", 100)}), 100, 100,
       "balanced"},
      {"a difference",
       Json::array({row("debit", "led-cash", "100"), row("credit", "led-sales", "90.5")}), 100,
       90.5, "unbalanced"},
      {"a negative counts as nothing, as when saving",
       Json::array({row("debit", "led-cash", "-5"), row("credit", "led-sales", "")}), 0, 0,
       "empty"},
  };
  for (const auto& c : cases) {
    const Json totals = call(p, "voucherFormTotals", Json{{"entries", c.entries}});
    EXPECT_EQ(totals["debit"], c.debit) << c.what;
    EXPECT_EQ(totals["credit"], c.credit) << c.what;
    EXPECT_EQ(totals["balance"], c.balance) << c.what;
  }
}

// The two vouchers differ in what they carry: the first has a party ledger, a source reference and
// characters that need escaping, the second has none of these.
TEST(AccountingOperations, BulkResultsWriteVouchersAsTheyAreStored) {
  BooksStore store;
  Ports& p = store.ports;
  call(p, "seedDefaultsIfNeeded", Json::object());
  const auto entry = [](const char* ledger, double amount, const char* side) {
    return Json{{"ledger_id", ledger}, {"amount", amount}, {"type", side}};
  };
  // The sums are chosen for their digits: 0.1 + 0.2 must come out as 0.30000000000000004, and 1e-7
  // tests the exponent form. The newer voucher stands first, so the stored array is already in day
  // book order.
  const Json stored =
      Json::array({Json{{"id", "v2"},
                        {"type", "sales"},
                        {"number", "SAL-2"},
                        {"date", "2025-05-02"},
                        {"narration", "Tab\there \"quoted\" — ₹ café"},
                        {"entries", Json::array({entry("led-cash", 122.13 + 0.1, "debit"),
                                                 entry("led-sales", 122.23, "credit")})},
                        {"party_ledger_id", "led-cash"},
                        {"source", "pos"},
                        {"source_ref", "sale-9"},
                        {"created_at", "2025-05-02T06:30:00.000Z"}},
                   Json{{"id", "v1"},
                        {"type", "journal"},
                        {"number", "JRN-1"},
                        {"date", "2025-05-01"},
                        {"narration", ""},
                        {"entries", Json::array({entry("led-cogs", 0.1 + 0.2, "debit"),
                                                 entry("led-stock", 1e-7, "credit")})},
                        {"source", "manual"},
                        {"created_at", "2025-05-01T06:30:00.000Z"}}});
  call(p, "saveVouchers", Json{{"vouchers", stored}});

  // Text is compared with text, since parsing the replies first would hide differences in escaping
  // and in how numbers are written.
  EXPECT_EQ(invoke(p, "getDayBook", "{}"), toJsonText(stored));
  // Here total counts the whole book and count only the vouchers that matched.
  EXPECT_EQ(invoke(p, "searchVouchers", R"({"type":"journal"})"),
            R"({"total":2,"count":1,"vouchers":[)" + toJsonText(stored[1]) + "]}");
}

// The screens draw long lists a page at a time: the count and the turnover cover every
// listed voucher, the vouchers only the first `limit`.
TEST(AccountingOperations, DayBookViewAndSearchHandOverOnePageWithTheFullCount) {
  BooksStore store;
  Ports& p = store.ports;
  call(p, "seedDefaultsIfNeeded", Json::object());
  // Each voucher moves one amount from sales to cash, so the turnover is simply the sum of the
  // amounts.
  const auto voucher = [](int n, const char* type, const char* date, double amount) {
    return Json{
        {"id", "v" + std::to_string(n)},
        {"type", type},
        {"number", "N-" + std::to_string(n)},
        {"date", date},
        {"narration", ""},
        {"entries",
         Json::array({Json{{"ledger_id", "led-cash"}, {"amount", amount}, {"type", "debit"}},
                      Json{{"ledger_id", "led-sales"}, {"amount", amount}, {"type", "credit"}}})},
        {"source", "manual"},
        {"created_at", std::string(date) + "T06:30:00.000Z"}};
  };
  call(p, "saveVouchers",
       Json{{"vouchers",
             Json::array(
                 {voucher(4, "sales", "2025-05-04", 40), voucher(3, "journal", "2025-05-03", 30),
                  voucher(2, "sales", "2025-05-02", 20), voucher(1, "sales", "2025-04-30", 10)})}});
  // Count and turnover are taken before the page is cut. Sales with a limit of 2 give 40 + 20 + 10
  // = 70 over three vouchers, though only N-4 and N-2 are handed over. Without a limit all matches
  // come, and a limit of 0 hands over none but still counts.
  const struct {
    Json arguments;
    std::size_t count;
    double turnover;
    std::vector<std::string> numbers;
  } cases[] = {
      {Json{{"limit", 2}}, 4, 100, {"N-4", "N-3"}},
      {Json{{"type", "sales"}, {"limit", 2}}, 3, 70, {"N-4", "N-2"}},
      {Json{{"range", Json{{"from", "2025-05-01"}}}}, 3, 90, {"N-4", "N-3", "N-2"}},
      {Json{{"type", "contra"}}, 0, 0, {}},
      {Json{{"limit", 0}}, 4, 100, {}},
  };
  for (const auto& c : cases) {
    const Json view = call(p, "getDayBookView", c.arguments);
    EXPECT_EQ(view["count"], c.count) << toJsonText(c.arguments);
    EXPECT_EQ(view["turnover"], c.turnover) << toJsonText(c.arguments);
    std::vector<std::string> numbers;
    for (const Json& v : view["vouchers"]) numbers.push_back(v["number"].get<std::string>());
    EXPECT_EQ(numbers, c.numbers) << toJsonText(c.arguments);
  }
  // The lower-case "n-" matches all four numbers, and the limit shortens only the list.
  const Json search = call(p, "searchVouchers", Json{{"search", "n-"}, {"limit", 1}});
  EXPECT_EQ(search["count"], 4);
  EXPECT_EQ(search["vouchers"].size(), 1u);
  EXPECT_EQ(search["vouchers"][0]["number"], "N-4");
  // A ledger statement is paged alike: one row is handed over, while the total still covers 40 +
  // 30 + 20 + 10 = 100.
  const Json cash = call(p, "getLedgerStatementView", Json{{"ledgerId", "led-cash"}, {"limit", 1}});
  EXPECT_EQ(cash["count"], 4);
  EXPECT_EQ(cash["statement"]["rows"].size(), 1u);
  EXPECT_EQ(cash["statement"]["total_debit"], 100);
  EXPECT_TRUE(call(p, "getLedgerStatementView", Json{{"ledgerId", "led-none"}}).is_null());
  // Zero is a valid limit, as above; a negative one is answered with an error that names the
  // argument.
  EXPECT_EQ(call(p, "getDayBookView", Json{{"limit", -1}})["error"],
            "argument 'limit' must be a number of at least 0");
}

}  // namespace
}  // namespace tallyhall
