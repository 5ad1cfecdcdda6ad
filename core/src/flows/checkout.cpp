/*
 * Carries a cart through its checks to a stored sale, or to a refusal with its reason. The
 * customer, payment and due checks are common to new sales and edits; the two then part ways for
 * the number, the sale's own write and the stock, and meet again for the books and the customer
 * master. Up to the sale's own write a failure returns at once; after it, statuses are gathered
 * with worse() and reported beside the saved sale. The caller supplies the transaction, if there
 * is one.
 */
#include "flows/checkout.h"

#include "accounting/books_store.h"
#include "accounting/period.h"
#include "accounting/posting.h"
#include "gst/gstin.h"
#include "json/members.h"
#include "numeric/rounding.h"
#include "pos/credit_notes.h"
#include "pos/display_text.h"
#include "pos/sale_from_cart.h"
#include "pos/sale_terms.h"
#include "pos/stored_sales.h"
#include "records/moments.h"
#include "records/phone_number.h"
#include "records/settings_records.h"
#include "store/catalogue_store.h"
#include "store/invoice_numbers.h"
#include "store/numbering.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "text/money_text.h"
#include "text/text.h"

namespace tallyhall {
namespace {

std::string notStoredReason(WriteStatus status) {
  if (status == WriteStatus::QuotaExceeded) {
    return "The sale could not be saved: the storage is full. The cart has been kept; free "
           "some space and try again.";
  }
  return "The sale could not be saved. The cart has been kept; please try again.";
}

CheckoutResult refused(CheckoutRefusal refusal, std::string reason) {
  CheckoutResult result;
  result.refusal = refusal;
  result.reason = std::move(reason);
  return result;
}

// The sale other than `saleId` that already carries `number` in the financial year of `date`,
// told as the refusal of the number.
std::optional<std::string> numberTaken(Ports& ports, const AppSettings& app,
                                       const std::string& number, const CalendarDate& date,
                                       std::string_view saleId) {
  // The year's bounds come from the accounting settings and the given date, so the same number in
  // another financial year is no clash. `saleId` leaves out the sale being edited, which would
  // otherwise clash with itself; a new sale passes an empty one.
  const FinancialYear year =
      financialYearContaining(settingsFromJson(getAccountingSettings(ports)), date);
  const std::optional<IssuedInvoice> taken =
      findIssuedInvoice(ports, number, year.from, year.to, saleId);
  if (!taken) return std::nullopt;
  return "Invoice number " + taken->invoiceNumber + " is already used in " + year.label +
         ", by the sale of " + taken->date + " for " +
         moneyText(app.currency_symbol, taken->total) +
         ". Type another number, or clear the field to get the next one.";
}

// Items that are not an array give no lines, so a malformed record leaves the stock untouched.
std::vector<StockLine> stockLines(const Json& items) {
  std::vector<StockLine> lines;
  if (!items.is_array()) return lines;
  for (const Json& item : items) {
    const LineItem line = lineItemFromJson(item);
    lines.push_back({line.id, line.quantity});
  }
  return lines;
}

// The sale and its vouchers are one change of the books: a posting that throws fails the
// checkout, and the caller's transaction takes the sale back with it.
WriteStatus postToBooks(Ports& ports, const Json& sale, EarlierPosting earlier) {
  // Held in a local to fix the order: written as two arguments of worse(), the posting could run
  // before the seeding.
  const WriteStatus seeded = seedDefaultsIfNeeded(ports);
  return worse(seeded, postPOSTransaction(ports, sale, earlier));
}

// An edit of a sale whose month has ended brings it down by a credit note stored on the sale
// in the same write (see pos/credit_notes.h), or is refused: the reason, or nothing.
std::optional<std::string> withCreditNote(Ports& ports, const Json& old, Json& edited) {
  const CalendarDate today = localToday(ports.clock);
  const bool filesReturns =
      receiptConfigFromJson(getReceiptConfig(ports)).registration.kind == "regular";
  // Judges the old and the edited sale together. A refusal ends the edit, no note leaves `edited`
  // as it is, and only a note that is really needed takes an id and a number.
  EditOfFiledSale filed =
      creditNoteForEdit(transactionFromJson(old), transactionFromJson(edited), today, filesReturns);
  if (filed.refusal) return std::move(filed.refusal);
  if (!filed.note) return std::nullopt;
  CreditNote& note = *filed.note;
  note.id = newRecordId(ports);
  note.number = nextCreditNoteNumber(*storedSales(ports), today);
  // push_back needs an array, so a missing or malformed member is replaced by an empty one; notes
  // from earlier edits stay and the new one goes after them.
  if (!edited.contains("credit_notes") || !edited["credit_notes"].is_array()) {
    edited["credit_notes"] = Json::array();
  }
  edited["credit_notes"].push_back(toJson(note));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkoutCustomerMessage(const CustomerSnapshot& form) {
  if (trimmed(form.phone).empty()) return std::nullopt;
  PhoneCheck phone = checkIndianMobile(form.phone);
  if (!phone.ok()) return std::move(phone.refusal);
  return std::nullopt;
}

CheckoutResult checkout(Ports& ports, const CartState& typed, ShortPayment shortPayment) {
  if (typed.lines.empty()) return refused(CheckoutRefusal::EmptyCart, "");
  const AppSettings app = appSettingsFromJson(getAppSettings(ports));
  // A copy, because the phone and the registration are rewritten below while the caller's cart
  // must stay as typed for a refusal.
  CartState state = typed;
  // With the customer details switched off, the phone is neither checked nor brought into one
  // form.
  if (app.show_customer_details) {
    if (std::optional<std::string> message = checkoutCustomerMessage(state.customer)) {
      return refused(CheckoutRefusal::CustomerMissing, std::move(*message));
    }
    // The sale and the customer master keep the number in one form, whatever was typed.
    state.customer.phone = trimmed(state.customer.phone).empty()
                               ? std::string()
                               : checkIndianMobile(state.customer.phone).number;
  }
  if (std::optional<std::string> message = buyerGstMessage(state.customer, state.placeOfSupply)) {
    return refused(CheckoutRefusal::CustomerMissing, std::move(*message));
  }
  // A registered buyer is stored by its GSTIN as written on the certificate, and its state
  // is the one the GSTIN names.
  if (GstinCheck gstin = checkGstin(state.customer.registration.gstin.value_or("")); gstin.ok()) {
    // Taken before the next line moves the text out of `gstin`.
    state.customer.registration.state_code = std::string(gstinStateCode(gstin.gstin));
    state.customer.registration.gstin = std::move(gstin.gstin);
  } else {
    // An absent GSTIN, or one that fails the check, is stored as none; the state code then stays
    // as the cart has it.
    state.customer.registration.gstin.reset();
  }

  const SaleTerms terms = saleTerms(taxSettingsFromJson(getTaxSettings(ports)),
                                    receiptConfigFromJson(getReceiptConfig(ports)), state.customer,
                                    state.placeOfSupply);
  const InvoiceConfig numbering = invoiceConfigFromJson(getInvoiceConfig(ports));
  // One reading of the clock serves the number check, date and time of a new sale, so a checkout
  // at midnight cannot be checked in one year and dated in the next. An edit uses it for its
  // timestamp.
  const double now = ports.clock.nowMs();
  const BillFigures bill =
      computeBill(state.lines, terms.tax, state.discountText, state.discountType, terms.gst);
  if (std::optional<std::string> reason = paymentRefusal(state, bill.total, app.currency_symbol)) {
    return refused(CheckoutRefusal::Payment, std::move(*reason));
  }
  const Transaction sale = saleFromCart(state, bill, terms.tax, app);
  if (!state.payLater && shortPayment == ShortPayment::Ask) {
    // An edited sale keeps the payments received after it, and they count against the total.
    double paidAfterwards = 0;
    // The stored sale is preferred to the cart's copy, which may predate a payment received since
    // the sale was opened for editing.
    if (state.saleBeingEdited) {
      const std::optional<Json> stored = findTransaction(ports, state.saleBeingEdited->id);
      paidAfterwards = stored ? transactionFromJson(*stored).paidAfterwards()
                              : state.saleBeingEdited->paidAfterwards();
    }
    // With a balance of 300 and 250 received afterwards, 50 is due and the question is asked; with
    // 300 or more received, nothing is due and the checkout goes on.
    if (const double due = round2(sale.balance - paidAfterwards); due > 0) {
      return refused(CheckoutRefusal::DueQuestion,
                     dueQuestion(app.currency_symbol, sale.total, due, sale.customer.name));
    }
  }
  const Json fresh = toJson(sale);
  // The manual field is only offered when manual numbering is on.
  const std::string manualNumber =
      numbering.allow_manual ? trimmed(state.manualInvoiceNumber) : std::string();

  Json saved;
  WriteStatus later = WriteStatus::Ok;  // the writes after the sale's own
  if (!state.saleBeingEdited) {
    // Hides the Transaction of the same name: from here `sale` is the JSON record that gets the
    // number, date and time.
    Json sale = fresh;
    if (manualNumber.empty()) {
      // A serial whose use was not stored would be issued again to the next sale.
      Saved<std::string> number = generateInvoiceNumber(ports);
      if (!number.stored()) {
        return refused(CheckoutRefusal::NotStored, notStoredReason(number.status));
      }
      sale["invoice_number"] = std::move(number.value);
    } else {
      const LocalDateTime today = localDateTime(ports.clock, now);
      if (std::optional<std::string> reason = numberTaken(
              ports, app, manualNumber, CalendarDate{today.year, today.month, today.day}, {})) {
        return refused(CheckoutRefusal::NumberTaken, std::move(*reason));
      }
      sale["invoice_number"] = manualNumber;
    }
    const LocalDateTime at = localDateTime(ports.clock, now);
    sale["date"] = saleDateText(at);
    sale["time"] = saleTimeText(at);
    Saved<Json> stored = addTransaction(ports, sale);
    if (!stored.stored()) {
      return refused(CheckoutRefusal::NotStored, notStoredReason(stored.status));
    }
    // The stock, the books and the result all work from the record the store returned, not from
    // the one handed to it.
    saved = std::move(stored.value);
    later = deductStock(ports, stockLines(saved["items"]));
  } else {
    const Json old =
        findTransaction(ports, state.saleBeingEdited->id).value_or(toJson(*state.saleBeingEdited));
    // Retyping the sale's own number, even in other letter case ("inv-7" for "INV-7"), is no
    // change and skips the check.
    if (!manualNumber.empty() &&
        lowerCase(manualNumber) != lowerCase(trimmed(textMember(old, "invoice_number")))) {
      // An edit is checked in the year of the sale's own date, not of the day of editing; today
      // stands in only when that date cannot be read.
      const std::optional<CalendarDate> dated = parseIsoDate(saleIsoDate(old, ports.clock));
      if (std::optional<std::string> reason =
              numberTaken(ports, app, manualNumber, dated.value_or(localToday(ports.clock)),
                          state.saleBeingEdited->id)) {
        return refused(CheckoutRefusal::NumberTaken, std::move(*reason));
      }
    }
    saved = editedSaleRecord(old, fresh, manualNumber, isoTimestamp(now));
    // Must come before the write: it can still refuse the edit, and it adds its note to `saved`.
    if (std::optional<std::string> reason = withCreditNote(ports, old, saved)) {
      return refused(CheckoutRefusal::FiledMonth, std::move(*reason));
    }
    if (WriteStatus status = replaceTransaction(ports, state.saleBeingEdited->id, saved);
        status != WriteStatus::Ok) {
      return refused(CheckoutRefusal::NotStored, notStoredReason(status));
    }
    // The old quantities go back before the new ones are taken: an edit from 3 to 5 gives back 3
    // and deducts 5, a net 2, and a line removed from the sale is returned whole.
    for (const StockLine& line : stockLines(old.value("items", Json::array()))) {
      later = worse(later, adjustProductStock(ports, line.id, line.quantity).status);
    }
    later = worse(later, deductStock(ports, stockLines(saved["items"])));
  }

  // An edited sale may already have vouchers in the books, and the flag tells the posting so; a
  // new sale has none.
  later = worse(
      later, postToBooks(ports, saved,
                         state.saleBeingEdited ? EarlierPosting::Possible : EarlierPosting::None));
  // A walk-in without name or phone leaves no entry in the customer master.
  if (!trimmed(state.customer.name).empty() || !trimmed(state.customer.phone).empty()) {
    later = worse(later, upsertCustomer(ports, toJson(state.customer)));
  }
  // Only a new sale uses up its booking; an edit leaves it in place even if the cart names one.
  if (!state.saleBeingEdited && state.loadedBookingId) {
    later = worse(later, deleteBooking(ports, *state.loadedBookingId));
  }
  // Still a success for ok(), since the sale itself is stored; the caller must read `laterWrites`
  // to learn of the failure.
  if (later != WriteStatus::Ok) {
    ports.log.error(
        "[storage] The sale was saved, but its stock, books, customer or booking "
        "could not all be updated");
  }
  CheckoutResult result;
  result.sale = std::move(saved);
  result.laterWrites = later;
  return result;
}

}  // namespace tallyhall
