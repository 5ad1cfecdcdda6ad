/*
 * Handles money received for a sale after it was saved, from the typed text to the rows and export
 * text that show it. paymentAmount reads the entry, paymentRefusal judges it against the due,
 * settleOldestFirst spreads it over several dues, and withPayment writes one payment into a stored
 * sale. The functions keep no state, so a caller has to run the refusal check itself before
 * recording.
 */
#include "pos/dues.h"

#include <algorithm>
#include <cmath>

#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "pos/display_text.h"
#include "text/money_text.h"

namespace tallyhall {

std::optional<double> paymentAmount(std::string_view text) {
  const std::optional<double> typed = parseLeadingNumber(text);
  if (!typed || !std::isfinite(*typed)) return std::nullopt;
  // Zero and negative amounts pass through here; paymentRefusal is where they are turned down.
  return round2(*typed);
}

std::optional<std::string> paymentRefusal(std::optional<double> amount, double due,
                                          std::string_view owedBy, std::string_view symbol) {
  // The due is compared after rounding, so a leftover of 0.004 counts as nothing due.
  if (!(round2(due) > 0)) return "Nothing is due on " + std::string(owedBy) + ".";
  if (!amount || !(*amount > 0)) return std::string("Enter the amount received, above zero.");
  if (*amount > round2(due)) {
    return moneyText(symbol, *amount) + " is more than the " + moneyText(symbol, due) + " due on " +
           std::string(owedBy) + ". Enter " + moneyText(symbol, due) + " or less.";
  }
  return std::nullopt;
}

std::vector<double> settleOldestFirst(double amount, const std::vector<double>& dues) {
  std::vector<double> shares;
  double left = round2(amount);
  for (const double due : dues) {
    // With 100 against dues of 60, 70 and 20 the shares are 60, 40 and 0. The floor at zero keeps
    // a negative due from adding to what is left.
    const double share = std::max(0.0, std::min(round2(due), left));
    shares.push_back(share);
    left = round2(left - share);
  }
  return shares;
}

Json withPayment(Json sale, const LaterPayment& payment) {
  if (!sale.is_object()) sale = Json::object();
  Json& payments = sale["payments"];
  if (!payments.is_array()) payments = Json::array();
  payments.push_back(toJson(payment));
  // The sale is read back after the payment is appended, so the new payment counts in the balance.
  // The balance is worked out afresh instead of lowering the stored one: total 118, received 50
  // and a payment of 18 leave 50.
  const Transaction read = transactionFromJson(sale);
  sale["balance"] = round2(read.total - read.received - read.paidAfterwards());
  return sale;
}

std::vector<PaymentRow> paymentRows(const Transaction& sale) {
  std::vector<PaymentRow> rows;
  for (const PaymentPart& part : sale.payment_parts) rows.push_back({part.mode, part.amount});
  for (const LaterPayment& payment : sale.payments) {
    rows.push_back(
        {"Paid " + deliveryDateText(payment.date) + " (" + payment.mode + ")", payment.amount});
  }
  return rows;
}

std::string paymentModeText(const Transaction& sale) {
  std::string text = sale.payment_mode;
  for (std::size_t i = 0; i < sale.payment_parts.size(); ++i) {
    const PaymentPart& part = sale.payment_parts[i];
    text += (i == 0 ? " (" : " + ") + part.mode + " " + formatNumber(part.amount);
  }
  if (!sale.payment_parts.empty()) text += ")";
  for (const LaterPayment& payment : sale.payments) {
    text += "; paid " + formatNumber(payment.amount) + " " + payment.mode + " on " +
            deliveryDateText(payment.date);
  }
  return text;
}

double receivedInAll(const Transaction& sale) {
  return round2(sale.received + sale.paidAfterwards());
}

}  // namespace tallyhall
