/*
 * Turns stored sales into what the history shows and exports: list rows, summaries, the detail of
 * one sale, and the CSV and workbook files. It also goes the other way, rebuilding a cart from a
 * sale so that it can be edited. Both exports share transactionColumns and transactionRow, which
 * take the subtotal from saleDetailFigures, so the files and the detail view agree on it. The
 * sales passed in are only read, and the clock is used for writing moments and for the date in
 * file names.
 */
#include "pos/history.h"

#include <algorithm>
#include <cmath>

#include "accounting/calendar.h"
#include "files/csv.h"
#include "files/today_stamp.h"
#include "files/xlsx.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "pos/display_text.h"
#include "records/moments.h"
#include "text/money_text.h"

namespace tallyhall {
namespace {

// "DD/MM/YYYY" as a sortable "YYYYMMDD"; other text sorts as it is, after real days.
std::string dayOrder(const std::string& day) {
  if (day.size() == 10 && day[2] == '/' && day[5] == '/') {
    // "14/03/2026" becomes "20260314", which compares above "20260228" although "28/02/2026" is
    // the larger text day first.
    return day.substr(6, 4) + day.substr(3, 2) + day.substr(0, 2);
  }
  return day;
}

std::string yesNo(bool value) {
  return value ? "Yes" : "No";
}

std::vector<Cell> text(std::initializer_list<const char*> names) {
  std::vector<Cell> row;
  for (const char* name : names) row.emplace_back(std::string(name));
  return row;
}

bool present(const std::optional<std::string>& text) {
  return text && !text->empty();
}

}  // namespace

std::string itemCountText(double units) {
  // Quantities carry 3 decimals; their sum may not, and the list shows the units, not the
  // binary noise of adding them.
  const double shown = round3(units);
  // The singular is chosen on the rounded value, so a sum of 0.9999999999 reads "1 item"; zero and
  // fractions take "items".
  return formatNumber(shown) + (shown == 1 ? " item" : " items");
}

HistoryRow historyRow(const Transaction& sale, const Clock& clock) {
  HistoryRow row;
  row.details = momentText(clock, sale.created_at);
  if (!sale.customer.name.empty()) row.details += " \xC2\xB7 " + sale.customer.name;
  if (present(sale.delivery_date)) {
    row.details += " \xC2\xB7 \xF0\x9F\x9A\x9A " + deliveryDateText(*sale.delivery_date);
  }
  row.totalText = moneyText(sale.currency_symbol, sale.total);
  row.itemsText = itemCountText(sale.total_qty);
  row.unpaid = sale.showsUnpaid();
  row.edited = present(sale.edited_at);
  return row;
}

std::vector<SummaryRow> paymentModeSummary(const SaleTotals& totals) {
  std::vector<SummaryRow> rows;
  for (const KeyedTotal& mode : totals.modes) rows.push_back({mode.key, mode.total});
  return rows;
}

std::vector<SummaryRow> dailySalesSummary(const SaleTotals& totals) {
  std::vector<SummaryRow> rows;
  for (const KeyedTotal& day : totals.dates) rows.push_back({day.key, day.total});
  // The comparison is reversed to put the newest day first, and the sort is stable, so rows that
  // compare equal keep the order they had in the totals.
  std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
    return dayOrder(a.key) > dayOrder(b.key);
  });
  return rows;
}

SaleDetailFigures saleDetailFigures(const Transaction& sale) {
  SaleDetailFigures figures;
  // The stored subtotal already has the discount taken off, so it is added back: 90 stored with a
  // discount of 10 shows 100.
  figures.subtotal = sale.subtotal + sale.discount();
  if (sale.discount() > 0) figures.discount = sale.discount();
  // This follows the flag and not the amount, so an enabled tax of zero still gets its line.
  if (sale.tax_enabled) figures.tax = sale.tax_amount;
  figures.total = sale.total;
  figures.payments = paymentRows(sale);
  const double received = receivedInAll(sale);
  // An unpaid sale reports its balance as unpaidBalance and leaves due and change empty. Otherwise
  // a sale of 118 paid with 200 shows 200 received and 82 change, while one paid with exactly 118,
  // without split parts or later payments, shows no received line.
  if (sale.showsUnpaid()) {
    figures.unpaidBalance = sale.balance;
    if (received > 0) figures.received = received;
  } else if (received > 0 && (received != sale.total || !figures.payments.empty())) {
    figures.received = received;
    if (sale.balance > 0) figures.due = sale.balance;
    // A negative balance means more was received than the total; the sign is dropped because
    // change is shown as a positive amount.
    if (sale.balance < 0) figures.change = std::fabs(sale.balance);
  }
  return figures;
}

SaleDetailTexts saleDetailTexts(const Transaction& sale, const Clock& clock) {
  SaleDetailTexts texts;
  texts.when = momentText(clock, sale.created_at);
  if (present(sale.edited_at)) texts.editedTitle = "Edited " + momentText(clock, *sale.edited_at);
  if (present(sale.delivery_date)) {
    texts.delivery = "Delivery: " + deliveryDateText(*sale.delivery_date);
  }
  texts.showCustomer = !sale.customer.name.empty() || !sale.customer.phone.empty();
  for (const LineItem& line : sale.items) {
    texts.lines.push_back({quantityText(line.quantity), moneyText(sale.currency_symbol, line.price),
                           moneyText(sale.currency_symbol, round2(line.price * line.quantity))});
  }
  return texts;
}

CartState cartStateForEdit(const Transaction& sale) {
  CartState state;
  state.lines = sale.items;
  state.customer = sale.customer;
  const bool unpaid = sale.isUnpaid();
  // Unpaid wins over split: a sale still unpaid opens as pay later in "Cash" with its amounts
  // blank, even if it has payment parts.
  const bool split = !unpaid && !sale.payment_parts.empty();
  // The single received box is filled only for a sale paid in one mode; for a split the amounts go
  // into splitTexts below.
  state.receivedText = !unpaid && !split && sale.received > 0 ? formatNumber(sale.received) : "";
  state.paymentMode = unpaid || sale.payment_mode.empty() ? "Cash" : sale.payment_mode;
  if (split) {
    state.paymentMode = "Split";
    for (const PaymentPart& part : sale.payment_parts) {
      for (std::size_t i = 0; i < kSplitModes.size(); ++i) {
        // Each part is written to the position its mode has in kSplitModes, so the order of the
        // stored parts does not matter.
        if (part.mode == kSplitModes[i]) state.splitTexts[i] = formatNumber(part.amount);
      }
    }
  }
  state.payLater = unpaid;
  state.narration = sale.notes.value_or("");
  // The stored discount is an amount of money, so it comes back as a flat one whatever way it was
  // first entered. Restoring it as another type would read the same number differently.
  state.discountText = sale.discount_amount ? formatNumber(*sale.discount_amount) : "";
  state.discountType = DiscountType::Flat;
  state.discountReason = sale.discount_reason.value_or("");
  state.deliveryDate = sale.delivery_date.value_or("");
  state.manualInvoiceNumber = sale.invoice_number;
  // The whole original travels with the cart, which marks the cart as an edit of this sale and not
  // a new one.
  state.saleBeingEdited = sale;
  return state;
}

namespace {

// "DD/MM/YYYY" as a date cell, so a workbook holds a real date; any other text as it is.
Cell dayCell(const std::string& text) {
  // parseDayFirstDate decides what counts as a date; an empty or unreadable text stays a text cell
  // instead of being lost.
  if (const std::optional<CalendarDate> date = parseDayFirstDate(text)) return *date;
  return text;
}

// One sale as both exports list it, so the CSV and the workbook agree column for column:
// the subtotal before the discount, the discount, and the total after it and the tax.
Row transactionColumns() {
  // These names and the cells of transactionRow are matched by position alone, so a column added,
  // moved or removed here needs the same change there.
  return text({"Invoice #", "Date", "Time", "Customer Name", "Phone", "Address", "Items",
               "Subtotal", "Discount", "Discount Reason", "Tax", "Total", "Received", "Balance",
               "Payment Mode", "Pay Later", "Delivery Date", "Edited", "Notes"});
}

Row transactionRow(const Transaction& s) {
  // Received is the counter amount only, while later payments show in the payment mode text and in
  // the balance. A sale of 118 with 100 at the counter and 18 paid since lists 100 received and a
  // balance of 0.
  return {s.invoice_number,
          dayCell(s.date),
          s.time,
          s.customer.name,
          s.customer.phone,
          s.customer.address,
          s.total_qty,
          saleDetailFigures(s).subtotal,
          s.discount(),
          s.discount_reason.value_or(""),
          s.tax_amount,
          s.total,
          s.received,
          s.balance,
          paymentModeText(s),
          yesNo(s.pay_later),
          s.delivery_date ? dayCell(deliveryDateText(*s.delivery_date)) : Cell(std::string()),
          yesNo(s.edited_at.has_value()),
          s.notes.value_or("")};
}

}  // namespace

GeneratedFile transactionsCsvFile(const std::vector<Transaction>& sales, const Clock& clock) {
  // The header goes in first, so an export of no sales still yields a file with its column names.
  std::vector<Row> rows{transactionColumns()};
  for (const Transaction& s : sales) rows.push_back(transactionRow(s));
  return csvFile("pos-transactions-" + todayStamp(clock) + ".csv", rows);
}

GeneratedFile transactionsWorkbookFile(const std::vector<Transaction>& sales, const Clock& clock) {
  Sheet transactions{"Transactions", {transactionColumns()}};
  Sheet lines{"Line Items",
              {text({"Invoice #", "Date", "Item", "Kind", "SKU", "Qty", "Unit Price", "Amount"})}};
  for (const Transaction& s : sales) {
    transactions.rows.push_back(transactionRow(s));
    // Each item gets its own row that repeats the invoice number and date, which ties it back to
    // its sale on the first sheet. A sale without items appears on that sheet only.
    for (const LineItem& line : s.items) {
      lines.rows.push_back({s.invoice_number, dayCell(s.date), line.name,
                            line.kind.empty() ? std::string("product") : line.kind, line.sku,
                            line.quantity, line.price, round2(line.price * line.quantity)});
    }
  }
  return workbookFile("pos-transactions-" + todayStamp(clock) + ".xlsx", {transactions, lines});
}

}  // namespace tallyhall
