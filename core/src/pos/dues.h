#pragma once

// Money received against sales after they were saved. A payment is recorded on its sale and
// lowers the balance; the amount received at the counter stays as it was, so the invoice and
// the books still tell what was paid when. A sale's balance is always its total less what the
// counter took less the payments since.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "records/sales_records.h"

namespace tallyhall {

// The typed amount rounded to paise, or nothing when it is no number.
std::optional<double> paymentAmount(std::string_view text);

// Why `amount` cannot be received against `due` (owed on "invoice N" or by a customer, as
// `owedBy` names it), or nothing: it must be above zero and not above what is due.
std::optional<std::string> paymentRefusal(std::optional<double> amount, double due,
                                          std::string_view owedBy, std::string_view symbol);

// `amount` laid against the dues in the order given, oldest first: each takes all it owes
// until the amount is used up. One share per due, zero for those it does not reach.
std::vector<double> settleOldestFirst(double amount, const std::vector<double>& dues);

// The stored sale with the payment added to its `payments` and its `balance` lowered; every
// other member, known or not, stays as it is.
Json withPayment(Json sale, const LaterPayment& payment);

// The rows of a sale's payment that a document or the history shows besides the total: the
// parts of a split, then each later payment as "Paid DD/MM/YYYY (UPI)".
struct PaymentRow {
  std::string label;
  double amount = 0;
};
std::vector<PaymentRow> paymentRows(const Transaction& sale);

// The payment mode as the exports write it: the mode, its split parts in brackets, then each
// later payment: "Split (Cash 100 + UPI 50); paid 18 UPI on 14/03/2026". A sale paid once
// in one mode reads as its mode alone.
std::string paymentModeText(const Transaction& sale);

// What was received for the sale in all: at the counter (change handed back included, so
// that this less the total is the balance's opposite) and since.
double receivedInAll(const Transaction& sale);

}  // namespace tallyhall
