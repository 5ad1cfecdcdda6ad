#pragma once

// Checkout: the cart becomes a stored sale in one action. In this order: the customer
// check, the payment check, the question of a balance left due, the invoice number, the sale
// itself, the stock, the books, the customer master and the booking the cart came from. A typed
// invoice number already on another sale of the same financial year is refused: two invoices of one
// year must never share a number. When the invoice serial or the sale cannot be stored, nothing
// after it runs and the cart is to be kept; once the sale is stored, the writes after it all run
// and the result says whether each was stored.

#include <optional>
#include <string>

#include "json/json.h"
#include "ports/ports.h"
#include "pos/cart_state.h"

namespace tallyhall {

enum class CheckoutRefusal {
  EmptyCart,        // nothing to do; the screen says nothing
  CustomerMissing,  // the typed phone is refused; `reason` goes under the customer fields
  NotStored,        // the storage refused the sale; `reason` is for the cashier
  NumberTaken,      // the typed invoice number is already a sale's this financial year
  Payment,          // the payment as typed cannot be saved; `reason` says why
  DueQuestion,      // less was received than the total: `reason` asks whether the rest is due
  FiledMonth,       // an edit would raise or move an invoice of an ended month; `reason` says so
};

// The cashier's word that a sale received short of its total keeps the rest as the
// customer's due; without it the checkout asks first.
enum class ShortPayment { Ask, Due };

struct CheckoutResult {
  std::optional<Json> sale;  // the saved sale when it was stored
  std::optional<CheckoutRefusal> refusal;
  std::string reason;
  // With a stored sale: whether the stock, books, customer master and booking writes after
  // it were all stored too. With a storage that runs the operation as one transaction, a
  // failure here undoes the sale with them.
  WriteStatus laterWrites = WriteStatus::Ok;

  bool ok() const { return sale.has_value(); }
};

// A sale may be made to a walk-in customer, without name or phone. A phone that is typed must
// be a mobile number (see records/phone_number.h): the reason it is not, or nothing.
std::optional<std::string> checkoutCustomerMessage(const CustomerSnapshot& form);

CheckoutResult checkout(Ports& ports, const CartState& state,
                        ShortPayment shortPayment = ShortPayment::Ask);

}  // namespace tallyhall
