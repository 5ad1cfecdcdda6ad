#pragma once

// Everything the cart holds besides the bill: the lines and the fields around them. The
// screen keeps one of these and hands it to checkout and the booking save; loading a booking
// or a past sale produces a fresh one.

#include <array>
#include <optional>
#include <string>

#include "json/json.h"
#include "pos/bill.h"
#include "pos/cart.h"
#include "records/sales_records.h"

namespace tallyhall {

// The modes a payment may be split between, in the order the screen shows them.
inline constexpr std::array<const char*, 3> kSplitModes = {"Cash", "UPI", "Card"};

// The amount typed for each split mode, in the order of kSplitModes.
using SplitTexts = std::array<std::string, kSplitModes.size()>;

struct CartState {
  CartLines lines;
  CustomerSnapshot customer;  // the form as typed, untrimmed
  std::string discountText;
  DiscountType discountType = DiscountType::Flat;
  std::string discountReason;
  std::string deliveryDate;  // YYYY-MM-DD or empty
  std::string manualInvoiceNumber;
  std::string paymentMode = "Cash";  // "Cash", "UPI", "Card" or "Split"
  bool payLater = false;
  std::string receivedText;
  SplitTexts splitTexts;  // read only when the mode is "Split"
  std::string narration;
  std::string placeOfSupply;  // the state code chosen on the screen, or empty for the usual one
  std::optional<std::string> loadedBookingId;
  std::optional<Transaction> saleBeingEdited;
};

// JSON members: lines, customer, discountText, discountType ("flat"/"pct"), discountReason,
// deliveryDate, manualInvoiceNumber, paymentMode, payLater, receivedText, splitTexts (an
// object with a text for each of "Cash", "UPI" and "Card"), narration, placeOfSupply,
// loadedBookingId (string or null), saleBeingEdited (sale or null). Absent members read as
// the empty cart's.
CartState cartStateFromJson(const Json& json);
Json toJson(const CartState& state);

std::string discountTypeName(DiscountType type);

}  // namespace tallyhall
