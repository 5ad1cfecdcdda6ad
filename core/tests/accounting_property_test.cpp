/*
 * Runs long random sequences of bookkeeping actions from fixed seeds and checks the books after
 * every step. RandomBooks supplies the sales, entries and dates, while the test keeps its own map
 * of the sales that should be posted. After each step the statements must balance, and the running
 * totals must give the same statements as the vouchers themselves. At the end each sale is matched
 * to its vouchers, and the financial year is closed and re-opened. Whatever changes the chart or
 * the books must also refresh the test's ledger list and sales map, or later steps would work from
 * stale data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "accounting/books_store.h"
#include "accounting/calendar.h"
#include "accounting/kept_totals.h"
#include "accounting/period.h"
#include "accounting/posting.h"
#include "accounting/statements.h"
#include "accounting/year_closing.h"
#include "accounting_test_support.h"
#include "flows/local_backups.h"
#include "memory_record_lists.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "pos/sale_from_cart.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

using namespace testing_books;

// Random books built the way the till and the voucher form build them; after every step the
// double-entry invariants must hold.
class RandomBooks {
 public:
  // The generator is the only state, so a seed repeats the same run as long as the draws keep
  // their order. Adding or removing one draw changes everything after it.
  explicit RandomBooks(unsigned seed) : random_(seed) {}

  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  // Both ends are included, and low must not exceed high, so callers picking from a list need at
  // least one element.
  int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return uniform(0, 1) < p; }
  double money(double low, double high) { return round2(uniform(low, high)); }

  std::string date() {
    // Day numbers beyond January roll into later months, so 1 to 800 covers 1 January 2024 to 10
    // March 2026. That crosses two starts of an April financial year.
    const CalendarDate day = normalizedDate(2024, 1, integer(1, 800));
    return isoDate(day);
  }

  // A sale as checkout stores it: prices with or without tax, a discount, every payment mode;
  // half of them split by head as a registered shop's are, the rest stored as before the
  // split.
  Json sale(const std::string& id) { return chance(0.5) ? splitSale(id) : oldSale(id); }

  // Built by the till's own rules: mixed rates, a discount, within the state, beyond it or in
  // a union territory, sometimes rounded to the rupee.
  Json splitSale(const std::string& id) {
    CartState cart;
    const double rates[] = {0, 0.25, 5, 12, 18, 28};
    const int lines = integer(1, 4);
    for (int i = 0; i < lines; ++i) {
      LineItem line;
      line.id = "item-" + std::to_string(i);
      line.price = money(1, 900);
      line.quantity = integer(1, 5);
      line.kind = chance(0.3) ? "service" : "product";
      // Only products may carry a cost, and the cost never exceeds the price. Prices start at 1,
      // so the range from 0.5 is valid.
      if (line.kind == "product" && chance(0.6)) line.cost_at_sale = money(0.5, line.price);
      line.tax_rate = rates[integer(0, 5)];
      cart.lines.push_back(line);
    }
    if (chance(0.4)) {
      // The discount is passed as text, as the cart holds it, and the same number can be read as a
      // percentage or as a flat amount.
      cart.discountText = formatFixed(uniform(0, 30), 2);
      cart.discountType = chance(0.5) ? DiscountType::Percent : DiscountType::Flat;
    }
    // Mode 2 is pay later: the payment mode stays "Cash" and only the flag marks the sale as
    // unpaid.
    const int mode = integer(0, 2);
    cart.paymentMode = mode == 1 ? "UPI" : "Cash";
    cart.payLater = mode == 2;
    // The amount received is drawn without regard to the bill, so it can be a part payment or more
    // than is due.
    if (mode != 2 && chance(0.4)) cart.receivedText = formatFixed(uniform(1, 3000), 2);
    TaxSettings tax;
    tax.enabled = true;
    tax.inclusive = chance(0.5);
    const char* shops[] = {"27", "04"};
    const char* places[] = {"27", "29", "04", "38"};
    const GstSupply supply{shops[integer(0, 1)], places[integer(0, 3)], chance(0.3)};
    const BillFigures bill =
        computeBill(cart.lines, tax, cart.discountText, cart.discountType, supply);
    // The amounts come from computeBill and saleFromCart and are left alone; only the id, invoice
    // number and dates are overwritten below.
    Json sale = toJson(saleFromCart(cart, bill, tax, AppSettings{}));
    sale["id"] = id;
    sale["invoice_number"] = "INV-" + id;
    const std::string day = date();
    // 05:15 UTC is 10:45 in India, so the sale falls on the same day in both.
    sale["created_at"] = day + "T05:15:00.000Z";
    // Reorders the ISO text to day first: 2025-04-01 becomes 01/04/2025.
    sale["date"] = day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4);
    return sale;
  }

  // Works out its own totals, with one tax rate for the whole sale instead of a rate for each
  // line.
  Json oldSale(const std::string& id) {
    SaleSpec s;
    s.id = id;
    s.invoice = "INV-" + id;
    const int lines = integer(1, 4);
    double gross = 0;
    for (int i = 0; i < lines; ++i) {
      SaleLineSpec line{money(1, 900), static_cast<double>(integer(1, 5)),
                        chance(0.3) ? "service" : "product"};
      if (line.kind == "product" && chance(0.6)) line.costAtSale = money(0.5, line.price);
      gross += line.price * line.quantity;
      s.items.push_back(line);
    }
    // At most 30 percent comes off, so the sale keeps a positive total.
    const double discount = chance(0.4) ? round2(gross * uniform(0, 0.3)) : 0;
    // About half the sales are taxed at 18 percent, a quarter at 5 percent and a quarter not at
    // all.
    const double rate = chance(0.5) ? 0.18 : (chance(0.5) ? 0.05 : 0);
    s.taxEnabled = rate > 0;
    // With tax included, a total of 118 at 18 percent gives a subtotal of 100, and the tax is the
    // remainder, 18. Taking the remainder rather than rounding the tax separately keeps the two
    // adding up to the total.
    if (chance(0.5)) {  // prices include tax
      s.total = round2(gross - discount);
      s.subtotal = round2(s.total / (1 + rate));
      s.tax = round2(s.total - s.subtotal);
    } else {
      s.subtotal = round2(gross - discount);
      s.tax = round2(s.subtotal * rate);
      s.total = round2(s.subtotal + s.tax);
    }
    const int mode = integer(0, 2);
    s.paymentMode = mode == 0 ? "Cash" : (mode == 1 ? "UPI" : "Pay Later");
    if (mode == 2) {
      s.received = 0;
    } else if (chance(0.3)) {
      s.received = money(0, s.total);  // part paid
    } else if (chance(0.3)) {
      s.received = money(s.total, s.total + 500);  // change handed back
    } else if (chance(0.5)) {
      // When this last draw fails too, received stays unset, which posting treats as paid in full.
      s.received = s.total;
    }
    const std::string day = date();
    // One digit for the hour keeps the time between 00:15 and 09:15 UTC, which is the same day in
    // India.
    s.createdAt = day + "T0" + std::to_string(integer(0, 9)) + ":15:00.000Z";
    s.date = chance(0.8) ? day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4) : day;
    s.customer = chance(0.5) ? "Customer " + std::to_string(integer(1, 5)) : "";
    return saleJson(s);
  }

  // Builds one to three debits and one or two credits that balance. Debits of 60 and 40 with a
  // split of 30 are credited as 30 and 70. The ledger list must not be empty, and one ledger may
  // appear on both sides.
  std::vector<VoucherEntry> handEntries(const std::vector<std::string>& ledgers) {
    std::vector<VoucherEntry> entries;
    double debit = 0;
    const int debits = integer(1, 3);
    for (int i = 0; i < debits; ++i) {
      const double amount = money(0.01, 5000);
      debit += amount;
      entries.push_back(dr(ledgers[integer(0, static_cast<int>(ledgers.size()) - 1)], amount));
    }
    // A split of a very small debit can round to zero, for example 0.01 × 0.3, and is then left
    // out.
    const double split = chance(0.5) ? round2(debit * uniform(0.1, 0.9)) : 0;
    if (split > 0)
      entries.push_back(cr(ledgers[integer(0, static_cast<int>(ledgers.size()) - 1)], split));
    // The last credit takes whatever the split left, and rounding removes the floating-point
    // residue of the summed debits.
    entries.push_back(
        cr(ledgers[integer(0, static_cast<int>(ledgers.size()) - 1)], round2(debit - split)));
    return entries;
  }

 private:
  std::mt19937 random_;
};

void expectBalanced(const Books& books, const PeriodRange& range, const std::string& asOf,
                    const std::string& where) {
  // Checks the books as a whole first, then only the given period. The small tolerance allows for
  // floating-point sums.
  for (const PeriodRange& r : {PeriodRange{}, range}) {
    const TrialBalance trial = trialBalance(books, r);
    EXPECT_LT(std::fabs(trial.debit_total - trial.credit_total), 0.01) << where;
  }
  // The first pass gives no date; the second asks for the balance sheet as of the given day.
  for (const std::optional<std::string>& date :
       {std::optional<std::string>{}, std::optional<std::string>(asOf)}) {
    const BalanceSheet sheet = balanceSheet(books, date);
    EXPECT_LT(std::fabs(sheet.total_left - sheet.total_right), 0.01) << where;
  }
}

// The totals kept as the vouchers were posted agree with the vouchers to the paisa, and the
// statements made from them are the statements made from the vouchers.
void expectTotalsKept(Ports& ports, const PeriodRange& range, const std::string& where) {
  const TotalsCheck check = checkLedgerTotals(ports);
  EXPECT_TRUE(check.agree()) << where << " " << toJsonText(toJson(check));
  // One side of each comparison is built from the chart and the kept totals, the other by going
  // through the vouchers again.
  const Books chart = readChart(ports);
  const Books books = *readBooks(ports);
  for (const PeriodRange& r : {PeriodRange{}, range}) {
    // The statements are compared as JSON for exact equality, with no tolerance, so a difference
    // in a row or its order shows up as well as one in the totals.
    EXPECT_EQ(toJson(trialBalanceFrom(keptBalances(ports, chart, r))),
              toJson(trialBalance(books, r)))
        << where;
    EXPECT_EQ(toJson(profitAndLossFrom(keptBalances(ports, chart, r))),
              toJson(profitAndLoss(books, r)))
        << where;
  }
}

// The id of one of the vouchers made by hand, if there is one.
std::optional<std::string> handVoucher(Ports& ports, RandomBooks& random) {
  // Only vouchers with the source "manual" qualify. Changing or deleting one posted from a sale
  // would upset the count of vouchers per sale made at the end of the run.
  std::vector<std::string> ids;
  for (const Voucher& voucher : readBooks(ports)->vouchers) {
    if (voucher.source == "manual") ids.push_back(voucher.id);
  }
  // With nothing to choose from, the draw below would have an upper bound under its lower one.
  if (ids.empty()) return std::nullopt;
  return ids[random.integer(0, static_cast<int>(ids.size()) - 1)];
}

// A ledger of its own under a group of its own, as the owner adds them: the ledger's id.
std::string addHallLedger(Ports& ports) {
  // The group has to exist first, because the ledger refers to it by the id returned here.
  const std::string hall = addGroup(ports, Json{{"name", "Hall Hire"},
                                                {"parent_id", "grp-direct-income"},
                                                {"nature", "income"}})
                               .value["id"];
  return addLedger(ports, Json{{"name", "Hall A/c"}, {"group_id", hall}}).value["id"];
}

std::vector<std::string> ledgerIds(Ports& ports) {
  std::vector<std::string> ids;
  for (const Json& ledger : getLedgers(ports)) ids.push_back(ledger["id"]);
  return ids;
}

// A split sale: its rates' taxable values add up to its subtotal and their heads to its tax,
// to the paisa, and its voucher credits each output ledger exactly what its heads charged.
void expectPostedAsCharged(const Books& books, const Json& sale) {
  // Amounts are compared as whole paise so that sums are exact. Rounding is needed because 0.29 ×
  // 100 comes out slightly below 29 in floating point.
  std::map<std::string, long long> charged;  // paise by ledger
  long long taxable = 0;
  long long tax = 0;
  for (const Json& row : sale["tax_breakup"]) {
    taxable += std::llround(row["taxable"].get<double>() * 100);
    // The sgst and utgst heads share one ledger, so their charges are added together before they
    // are compared with what was posted.
    for (const auto& [head, ledger] :
         {std::pair{"cgst", "led-output-cgst"}, std::pair{"sgst", "led-output-sgst"},
          std::pair{"utgst", "led-output-sgst"}, std::pair{"igst", "led-output-igst"}}) {
      const long long paise = std::llround(row[head].get<double>() * 100);
      // A head with no charge still creates its entry at zero, so a credit posted to that ledger
      // by mistake is caught.
      charged[ledger] += paise;
      tax += paise;
    }
  }
  const std::string id = sale["id"];
  EXPECT_EQ(taxable, std::llround(sale["subtotal"].get<double>() * 100)) << id;
  EXPECT_EQ(tax, std::llround(sale["tax_amount"].get<double>() * 100)) << id;
  std::map<std::string, long long> posted;
  for (const Voucher& voucher : books.vouchers) {
    if (voucher.source_ref != id || voucher.type != "sales") continue;
    for (const VoucherEntry& entry : voucher.entries) {
      if (entry.type == Side::Credit && charged.contains(entry.ledger_id))
        posted[entry.ledger_id] += std::llround(entry.amount * 100);
      // A split sale must leave the single combined output ledger untouched; a sale without the
      // split is what credits it.
      EXPECT_NE(entry.ledger_id, "led-gst-output") << id;
    }
  }
  // A ledger with no credit reads as zero here, so a missing posting fails unless nothing was
  // charged.
  for (const auto& [ledger, paise] : charged) EXPECT_EQ(posted[ledger], paise) << id << ledger;
}

TEST(BooksProperty, RandomActivityKeepsTheBooksBalanced) {
  for (const unsigned seed : {7u, 1234u, 99991u}) {
    RandomBooks random(seed);
    BooksStore store(utcMoment(2025, 2, 1));
    // The vouchers in rows, as the desktop keeps them, for all but the first seed.
    MemoryRecordLists rows;
    Ports ports = store.env.portsOver(store.env.storage, seed == 7u ? nullptr : &rows);
    // Reads the books afresh on each call, since every action changes them.
    const auto readAll = [&] { return *readBooks(ports); };
    EXPECT_EQ(seedDefaultsIfNeeded(ports), WriteStatus::Ok);
    // The hall ledger is added before the ids are listed, so vouchers made by hand can use it and
    // so block a chart reset.
    addHallLedger(ports);
    std::vector<std::string> ledgers = ledgerIds(ports);

    std::map<std::string, Json> sales;  // posted sales by id
    // Holds the backup's key with a copy of the sales map from the same moment, so both can be put
    // back together.
    std::optional<std::pair<std::string, std::map<std::string, Json>>> snapshot;  // and its sales
    int salesMade = 0;
    for (int step = 0; step < 90; ++step) {
      // Sales get the largest share of the numbers. 11 has no test of its own and reaches the
      // final branch, where the books are cleared only three times in ten. While there are no
      // sales, every number makes one.
      const int action = random.integer(0, 14);
      if (action <= 3 || sales.empty()) {
        // The counter is not reset when the books are cleared, so a new sale never takes the id of
        // an earlier one.
        const std::string id = "s" + std::to_string(++salesMade);
        sales[id] = random.sale(id);
        EXPECT_EQ(postPOSTransaction(ports, sales[id]), WriteStatus::Ok);
      } else if (action <= 5) {  // edit a sale: new lines and payment, same id and dates
        auto it = std::next(sales.begin(), random.integer(0, static_cast<int>(sales.size()) - 1));
        Json edited = random.sale(it->first);
        // Keeping both dates means the edit changes the contents of the vouchers but not the day
        // they belong to. The new version may also switch between a split and an unsplit sale.
        edited["date"] = it->second["date"];
        edited["created_at"] = it->second["created_at"];
        it->second = edited;
        EXPECT_EQ(postPOSTransaction(ports, edited), WriteStatus::Ok);
      } else if (action == 6) {  // re-post unchanged
        EXPECT_EQ(postPOSTransaction(
                      ports, std::next(sales.begin(),
                                       random.integer(0, static_cast<int>(sales.size()) - 1))
                                 ->second),
                  WriteStatus::Ok);
      } else if (action == 7) {
        // Quantities run from 0 to 10 in halves. With four product ids, later steps often post a
        // product again, and zero quantities must also return Ok.
        EXPECT_EQ(postOpeningStock(
                      ports, Json{{"product_id", "product-" + std::to_string(random.integer(1, 4))},
                                  {"product_name", "Item"},
                                  {"qty", random.integer(0, 20) / 2.0},
                                  {"cost", random.money(0, 300)},
                                  {"date", random.date()}}),
                  WriteStatus::Ok);
      } else if (action <= 9) {
        const std::vector<VoucherEntry> entries = random.handEntries(ledgers);
        // Checked before saving, so a mistake in the generator is not taken for one in the books.
        ASSERT_TRUE(validateEntries(entries).ok);
        addManualVoucher(ports, "journal", random.date(), entries);
      } else if (action == 10) {  // reset the chart: refused while a voucher uses Hall A/c
        const Outcome reset = resetChartOfAccounts(ports);
        // A successful reset removes the hall ledger, so it is added again and the ids are read
        // anew; a later voucher could otherwise use an id that is gone.
        if (reset.ok) {
          addHallLedger(ports);
          ledgers = ledgerIds(ports);
        } else {
          EXPECT_NE(reset.reason.find("Hall A/c"), std::string::npos) << reset.reason;
        }
      } else if (action == 12) {  // edit a voucher made by hand: new entries, another day
        if (const auto id = handVoucher(ports, random)) {
          EXPECT_EQ(updateVoucher(ports, *id,
                                  Json{{"entries", entriesToJson(random.handEntries(ledgers))},
                                       {"date", random.date()}}),
                    WriteStatus::Ok);
        }
      } else if (action == 13) {  // delete a voucher made by hand
        if (const auto id = handVoucher(ports, random)) {
          EXPECT_EQ(deleteVoucher(ports, *id), WriteStatus::Ok);
        }
      } else if (action == 14) {  // take a snapshot of the books, or restore the last one
        if (!snapshot || random.chance(0.5)) {
          // The snapshot call returns only a status, so the new backup's key is found by comparing
          // the key lists from before and after.
          const std::vector<std::string> before = listBackupKeys(ports.storage);
          ASSERT_EQ(takeClosingSnapshot(ports), WriteStatus::Ok);
          for (const std::string& key : listBackupKeys(ports.storage)) {
            if (std::find(before.begin(), before.end(), key) == before.end()) {
              snapshot.emplace(key, sales);
            }
          }
        } else if (restoreLocalBackup(ports, snapshot->first).value) {
          // The sales map goes back with the books. Sales made since the snapshot are no longer
          // posted, and the final check would otherwise look for them.
          sales = snapshot->second;
          ledgers = ledgerIds(ports);
        }
      } else if (random.chance(0.3)) {  // clear the books, then start them again
        EXPECT_EQ(clearAllAccounting(ports), WriteStatus::Ok);
        EXPECT_TRUE(getVouchers(ports).empty());
        // The snapshot is kept, so a later step can still restore the books as they were before
        // clearing.
        sales.clear();
        EXPECT_EQ(seedDefaultsIfNeeded(ports), WriteStatus::Ok);
        addHallLedger(ports);
        ledgers = ledgerIds(ports);
      }
      const std::string from = random.date();
      // ISO dates sort as text, so taking the larger one keeps the range from running backwards.
      const std::string to = std::max(from, random.date());
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      expectBalanced(readAll(), PeriodRange{from, to}, random.date(), where);
      expectTotalsKept(ports, PeriodRange{from, to}, where);
    }

    const Books books = readAll();
    for (const auto& [id, sale] : sales) {
      int salesVouchers = 0;
      int costJournals = 0;
      for (const Voucher& voucher : books.vouchers) {
        // Each comparison adds 0 or 1, so edits and repeated posts that left a second voucher
        // behind would show as 2.
        salesVouchers +=
            voucher.source == "pos" && voucher.source_ref == id && voucher.type == "sales";
        costJournals += voucher.source == "pos" && voucher.source_ref == id + ":cogs";
      }
      // One line with a cost is enough to require a cost journal; a sale with none must not have
      // one.
      bool hasCost = false;
      for (const Json& item : sale["items"]) hasCost = hasCost || item.contains("cost_at_sale");
      EXPECT_EQ(salesVouchers, 1) << "seed " << seed << " sale " << id;
      EXPECT_EQ(costJournals, hasCost ? 1 : 0) << "seed " << seed << " sale " << id;
      // Only sales split by head have the rows this check reads.
      if (sale.contains("tax_breakup")) expectPostedAsCharged(books, sale);
    }

    // Closing then re-opening gives every voucher and the active year back; only the
    // journal serial the closing voucher consumed stays used.
    const Json vouchersBefore = getVouchers(ports);
    const Json settingsBefore = getAccountingSettings(ports);
    const FinancialYear yearBefore =
        currentFinancialYear(books.settings, localToday(store.env.clock));
    // Closing is tried both with and without a closing voucher, and the checks below cover both.
    const bool post = random.chance(0.7);
    const ClosingResult closed = closeFinancialYear(ports, {post, true});
    ASSERT_TRUE(closed.outcome.ok);
    expectBalanced(readAll(), PeriodRange{yearBefore.from, yearBefore.to}, yearBefore.to,
                   "after closing");
    expectTotalsKept(ports, PeriodRange{yearBefore.from, yearBefore.to}, "after closing");
    // A closing voucher moves the year's result out, leaving a net profit of zero. Without one the
    // profit stays as it was, so zero is expected only if the year had none.
    EXPECT_EQ(profitAndLoss(readAll(), PeriodRange{yearBefore.from, yearBefore.to}).net_profit == 0,
              post || closed.closure->net_profit == 0);
    ASSERT_TRUE(reopenLastFinancialYear(ports).ok);
    expectTotalsKept(ports, PeriodRange{yearBefore.from, yearBefore.to}, "after reopening");

    // The whole list is compared, so re-opening must remove the closing voucher and leave the
    // others unchanged and in the same order.
    EXPECT_EQ(getVouchers(ports), vouchersBefore) << seed;
    Json settingsAfter = getAccountingSettings(ports);
    const Books reopened = readAll();
    EXPECT_EQ(currentFinancialYear(reopened.settings, localToday(store.env.clock)).from,
              yearBefore.from);
    EXPECT_TRUE(reopened.settings.fy_history.empty());
    EXPECT_EQ(settingsAfter["fy_start_month"], settingsBefore["fy_start_month"]);
    EXPECT_EQ(settingsAfter["fy_start_day"], settingsBefore["fy_start_day"]);
    Json serialsBefore = settingsBefore["last_serials"];
    // If the journal serial was 12 before closing and a closing voucher was made, 13 is expected
    // after re-opening. Without that voucher the serials must match exactly.
    if (closed.closure->closing_voucher_id)
      serialsBefore["journal"] = serialsBefore["journal"].get<long long>() + 1;
    EXPECT_EQ(settingsAfter["last_serials"], serialsBefore) << seed;
  }
}

}  // namespace
}  // namespace tallyhall
