#include "pos/sale_from_cart.h"

#include <cmath>

#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "records/settings_records.h"
#include "text/text.h"

namespace tallyhall {

double receivedAmount(const CartState& state, double total) {
  if (state.payLater) return 0;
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
  sale.balance = round2(sale.total - sale.received);
  sale.total_qty = bill.unitCount;
  if (bill.discountAmount > 0) {
    sale.discount_amount = bill.discountAmount;
    if (std::string reason = trimmed(state.discountReason); !reason.empty()) {
      sale.discount_reason = std::move(reason);
    }
  }
  if (!state.deliveryDate.empty()) sale.delivery_date = state.deliveryDate;
  sale.payment_mode = state.payLater ? "Pay Later" : state.paymentMode;
  sale.pay_later = state.payLater;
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
  for (const char* optional : {"discount_amount", "discount_reason", "delivery_date", "notes",
                               "place_of_supply", "tax_breakup", "round_off"}) {
    result.erase(optional);
  }
  const Json kept{{"id", result.value("id", "")},
                  {"created_at", result.value("created_at", "")},
                  {"invoice_number", manualNumber.empty() ? result.value("invoice_number", "")
                                                          : std::string(manualNumber)},
                  {"date", result.value("date", "")},
                  {"time", result.value("time", "")},
                  {"edited_at", std::string(editedAtIso)}};
  result = layOver(std::move(result), freshSale);
  return layOver(std::move(result), kept);
}

}  // namespace tallyhall
