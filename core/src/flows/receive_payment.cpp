/*
 * Takes money against sales that are already stored, either for one sale or spread over everything
 * a customer owes. Both entry points read the stored records, have the typed amount judged against
 * what is owed, and return a refusal before anything is written. Once accepted, the amount goes as
 * pairs of sale and share to one shared loop, which rewrites a sale and then posts its receipt. A
 * failed sale write ends the loop with a refusal, while trouble with the receipts is only gathered
 * in laterWrites and leaves the result ok.
 */
#include "flows/receive_payment.h"

#include <algorithm>

#include "accounting/books_store.h"
#include "accounting/calendar.h"
#include "accounting/posting.h"
#include "calendar/iso_timestamp.h"
#include "json/members.h"
#include "masters/customer_rows.h"
#include "pos/dues.h"
#include "records/sales_records.h"
#include "records/settings_records.h"
#include "store/sales_store.h"
#include "store/settings_store.h"

namespace tallyhall {
namespace {

PaymentResult refused(std::string reason) {
  PaymentResult result;
  result.refusal = std::move(reason);
  return result;
}

// A full storage gets its own wording because the user can do something about it; any other failed
// status falls to the general message.
std::string notStoredReason(WriteStatus status) {
  if (status == WriteStatus::QuotaExceeded) {
    return "The payment could not be saved: the storage is full. Free some space and try again.";
  }
  return "The payment could not be saved. Please try again.";
}

// Records `amount` on each stored sale with its share, then posts the receipts. Nothing is
// posted once a sale's write was refused; the caller's transaction then takes back the rest.
PaymentResult receive(Ports& ports, const std::vector<std::pair<Json, double>>& shares,
                      std::string_view mode) {
  // The time is read before the loop, so all payments made by one action carry the same date and
  // moment.
  const double now = ports.clock.nowMs();
  const std::string date = isoDate(localToday(ports.clock));
  const std::string moment = isoTimestamp(now);
  PaymentResult result;
  for (const auto& [stored, amount] : shares) {
    // A payment too small to reach the newer sales leaves them a share of 0: with shares 300, 200
    // and 0 the third sale gets neither a payment nor a receipt. Written as a negation, the test
    // also skips a NaN.
    if (!(amount > 0)) continue;
    const LaterPayment payment{newRecordId(ports), amount, std::string(mode), date, moment};
    Json sale = withPayment(stored, payment);
    const std::string id = textMember(sale, "id");
    if (const WriteStatus status = replaceTransaction(ports, id, sale); status != WriteStatus::Ok) {
      // The refusal is a fresh result, so sales gathered on earlier rounds of the loop are not
      // reported as paid.
      return refused(notStoredReason(status));
    }
    result.laterWrites = worse(result.laterWrites, seedDefaultsIfNeeded(ports));
    // The receipt is tied to the payment just recorded by the payment's id. Its status does not
    // stop the loop, so the remaining sales are still handled.
    result.laterWrites = worse(result.laterWrites, postPaymentReceipt(ports, sale, payment.id));
    // The move comes last because the posting above still reads the sale.
    result.sales.push_back(std::move(sale));
  }
  return result;
}

}  // namespace

PaymentResult receiveSalePayment(Ports& ports, std::string_view saleId, std::string_view amountText,
                                 std::string_view mode) {
  const std::optional<Json> stored = findTransaction(ports, saleId);
  if (!stored) return refused("That sale is no longer in the books. Open the history again.");
  const Transaction sale = transactionFromJson(*stored);
  // This check must stay ahead of the dereference of paymentAmount below: text that yields no
  // amount has to be turned away here.
  if (std::optional<std::string> reason =
          paymentRefusal(paymentAmount(amountText), sale.balance, "invoice " + sale.invoice_number,
                         sale.currency_symbol)) {
    return refused(std::move(*reason));
  }
  return receive(ports, {{*stored, *paymentAmount(amountText)}}, mode);
}

PaymentResult receiveCustomerPayment(Ports& ports, std::string_view customerId,
                                     std::string_view amountText, std::string_view mode) {
  const Json customers = getCustomers(ports);
  // The customer row refers to its sales by index into this array, so the same copy must serve
  // both to build the rows and to read the balances. Reloading or reordering it in between would
  // settle the wrong sales.
  const Json transactions = getTransactions(ports);
  const std::vector<CustomerRow> rows = buildCustomerRows(customers, transactions);
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const CustomerRow& r) {
    return textMember(r.customer, "id") == customerId;
  });
  if (row == rows.end()) return refused("That customer is no longer in the books.");
  const std::string name = textMember(row->customer, "name");
  const std::string symbol = appSettingsFromJson(getAppSettings(ports)).currency_symbol;
  const std::optional<double> amount = paymentAmount(amountText);
  // The ceiling is the row's total due, not the balance of a single sale, since one amount may
  // cover several.
  if (std::optional<std::string> reason = paymentRefusal(
          amount, row->totalDue,
          name.empty() ? std::string("this customer's sales") : name + "'s sales", symbol)) {
    return refused(std::move(*reason));
  }
  // The row lists the sales newest first; the oldest unpaid ones are settled first.
  std::vector<Json> owing;
  // This list runs parallel to owing: entry i in both belongs to the same sale, which is how
  // shares[i] finds its way back to it below. Push to both or to neither.
  std::vector<double> dues;
  for (auto i = row->invoices.rbegin(); i != row->invoices.rend(); ++i) {
    const double balance = numberMember(transactions[*i], "balance");
    if (balance > 0) {
      owing.push_back(transactions[*i]);
      dues.push_back(balance);
    }
  }
  const std::vector<double> shares = settleOldestFirst(*amount, dues);
  std::vector<std::pair<Json, double>> settled;
  for (std::size_t i = 0; i < owing.size(); ++i) settled.emplace_back(owing[i], shares[i]);
  return receive(ports, settled, mode);
}

}  // namespace tallyhall
