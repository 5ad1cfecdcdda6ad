/*
 * Reads the payment texts of a cart and combines them with the bill's figures into the sale to be
 * stored. splitParts is the one reading of the split texts, shared by the refusal, the received
 * amount and the record, so the three agree on what was typed. saleFromCart refuses nothing
 * itself, so paymentRefusal has to be asked before it. For an edit, the fresh sale as JSON goes
 * through editedSaleRecord, which lays it over the old record.
 */
#include "pos/sale_from_cart.h"

#include <cmath>

#include "json/members.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "records/settings_records.h"
#include "text/money_text.h"
#include "text/text.h"

namespace tallyhall {

// Rounding comes before the test against zero, so a typed 0.001 becomes 0 and gives no part. Texts
// and modes are paired by index, so both must keep the same order.
std::vector<PaymentPart> splitParts(const SplitTexts& texts) {
  std::vector<PaymentPart> parts;
  for (std::size_t i = 0; i < kSplitModes.size(); ++i) {
    const std::optional<double> typed = parseLeadingNumber(texts[i]);
    if (typed && std::isfinite(*typed) && round2(*typed) > 0) {
      parts.push_back({kSplitModes[i], round2(*typed)});
    }
  }
  return parts;
}

namespace {

// Pay later wins: a cart still set to Split but marked unpaid counts as no split, and its typed
// parts are ignored.
bool isSplit(const CartState& state) {
  return !state.payLater && state.paymentMode == "Split";
}

// The sum is rounded again because doubles drift: 0.1 + 0.2 gives slightly more than 0.3, which
// would count as above a total of 0.3.
double partsTotal(const std::vector<PaymentPart>& parts) {
  double sum = 0;
  for (const PaymentPart& part : parts) sum += part.amount;
  return round2(sum);
}

}  // namespace

double receivedAmount(const CartState& state, double total) {
  if (state.payLater) return 0;
  if (isSplit(state)) return partsTotal(splitParts(state.splitTexts));
  const std::optional<double> typed = parseLeadingNumber(state.receivedText);
  // "Infinity" parses as a number but has no place in a stored amount.
  if (!typed || *typed == 0 || !std::isfinite(*typed)) return total;
  return *typed;
}

std::vector<TaxBreakupRow> taxBreakupRows(const BillFigures& bill) {
  std::vector<TaxBreakupRow> rows;
  for (const RateTax& rate : bill.breakup) {
    rows.push_back({rate.rate, fromPaise(rate.taxable), fromPaise(rate.cgst), fromPaise(rate.sgst),
                    fromPaise(rate.utgst), fromPaise(rate.igst), fromPaise(rate.cess)});
  }
  return rows;
}

std::optional<std::string> paymentRefusal(const CartState& state, double total,
                                          std::string_view symbol) {
  if (!isSplit(state)) return std::nullopt;
  const std::vector<PaymentPart> parts = splitParts(state.splitTexts);
  if (parts.empty()) {
    return "Enter the amount paid by cash, UPI or card, or choose a single payment mode.";
  }
  const double paid = partsTotal(parts);
  // Both sides are at two decimals. With a total of 100, parts of 60 and 50 are refused, while 60
  // and 30 pass and leave a balance of 10.
  if (paid > round2(total)) {
    return "The parts add up to " + moneyText(symbol, paid) + ", more than the total of " +
           moneyText(symbol, total) + ". Correct the amounts; a split payment gives no change.";
  }
  return std::nullopt;
}

std::string dueQuestion(std::string_view symbol, double total, double due,
                        std::string_view customerName) {
  const std::string whose =
      customerName.empty() ? std::string("the customer's") : std::string(customerName) + "'s";
  return "Received " + moneyText(symbol, round2(total - due)) + " of " + moneyText(symbol, total) +
         ". Keep the balance of " + moneyText(symbol, due) + " as " + whose + " due?";
}

Transaction saleFromCart(const CartState& state, const BillFigures& bill, const TaxSettings& tax,
                         const AppSettings& app) {
  Transaction sale;
  sale.items = state.lines;
  sale.subtotal = bill.netSubtotal;
  sale.tax_enabled = tax.enabled;
  sale.tax_rate = tax.enabled ? tax.rate : 0;
  sale.tax_amount = bill.taxAfterDiscount;
  sale.total = bill.total;
  sale.received = receivedAmount(state, bill.total);
  // Positive is still owed, negative is change: a total of 450 with 500 received gives -50, and
  // the same total unpaid gives 450.
  sale.balance = round2(sale.total - sale.received);
  sale.total_qty = bill.unitCount;
  // A reason typed without a discount is not stored.
  if (bill.discountAmount > 0) {
    sale.discount_amount = bill.discountAmount;
    if (std::string reason = trimmed(state.discountReason); !reason.empty()) {
      sale.discount_reason = std::move(reason);
    }
  }
  if (!state.deliveryDate.empty()) sale.delivery_date = state.deliveryDate;
  sale.payment_mode = state.payLater ? "Pay Later" : state.paymentMode;
  sale.pay_later = state.payLater;
  // With no part typed the mode stays Split and nothing is received, a case paymentRefusal turns
  // down.
  if (isSplit(state)) {
    // One part alone is a plain payment in that mode.
    std::vector<PaymentPart> parts = splitParts(state.splitTexts);
    if (parts.size() == 1) {
      sale.payment_mode = parts.front().mode;
    } else {
      sale.payment_parts = std::move(parts);
    }
  }
  if (std::string notes = trimmed(state.narration); !notes.empty()) sale.notes = std::move(notes);
  sale.customer = CustomerSnapshot{trimmed(state.customer.name), trimmed(state.customer.phone),
                                   trimmed(state.customer.address), state.customer.registration};
  sale.currency = app.currency.empty() ? "INR" : app.currency;
  sale.currency_symbol = app.currency_symbol;
  if (!bill.breakup.empty()) {
    sale.place_of_supply = bill.placeOfSupply;
    for (const RateTax& rate : bill.breakup) {
      sale.tax_breakup.push_back({rate.rate, fromPaise(rate.taxable), fromPaise(rate.cgst),
                                  fromPaise(rate.sgst), fromPaise(rate.utgst), fromPaise(rate.igst),
                                  fromPaise(rate.cess)});
    }
    if (bill.roundOff != 0) sale.round_off = bill.roundOff;
  }
  return sale;
}

Json editedSaleRecord(const Json& oldRecord, const Json& freshSale, std::string_view manualNumber,
                      std::string_view editedAtIso) {
  Json result = oldRecord.is_object() ? oldRecord : Json::object();
  // The fresh sale leaves out what was not entered, so without this step a removed discount or
  // note would survive from the old record.
  for (const char* optional : {"discount_amount", "discount_reason", "delivery_date", "notes",
                               "place_of_supply", "tax_breakup", "round_off", "payment_parts"}) {
    result.erase(optional);
  }
  // Taken from the old record before the overlay and laid on last, so nothing in the fresh sale
  // can replace the id, number or dates.
  const Json kept{{"id", result.value("id", "")},
                  {"created_at", result.value("created_at", "")},
                  {"invoice_number", manualNumber.empty() ? result.value("invoice_number", "")
                                                          : std::string(manualNumber)},
                  {"date", result.value("date", "")},
                  {"time", result.value("time", "")},
                  {"edited_at", std::string(editedAtIso)}};
  result = layOver(std::move(result), freshSale);
  result = layOver(std::move(result), kept);
  // The fresh balance knows nothing of later payments. A total of 1000 with 400 received at the
  // sale and 250 afterwards leaves 350.
  if (const double paidAfterwards = transactionFromJson(result).paidAfterwards();
      paidAfterwards != 0) {
    result["balance"] =
        round2(numberMember(result, "total") - numberMember(result, "received") - paidAfterwards);
  }
  return result;
}

}  // namespace tallyhall
