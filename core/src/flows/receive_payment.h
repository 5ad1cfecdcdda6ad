#pragma once

// Receiving money owed on sales after they were saved, from the sale itself or from its
// customer. In one action: the payment on each sale it settles (see pos/dues.h), then a
// receipt voucher for each, dated the day the money came. A refused amount changes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

struct PaymentResult {
  std::vector<Json> sales;                    // the sales the payment went to, as now stored
  std::optional<std::string> refusal;         // why nothing was received, for the user
  WriteStatus laterWrites = WriteStatus::Ok;  // the receipts' writes, after the sales'

  bool ok() const { return !refusal.has_value(); }
};

// `mode` is "Cash", "UPI" or "Card"; the amount must be above zero and within the balance.
PaymentResult receiveSalePayment(Ports& ports, std::string_view saleId, std::string_view amountText,
                                 std::string_view mode);

// The amount settles the customer's unpaid sales oldest first (the sales a customer row
// counts, see masters/customer_rows.h); it may not exceed what they owe in all.
PaymentResult receiveCustomerPayment(Ports& ports, std::string_view customerId,
                                     std::string_view amountText, std::string_view mode);

}  // namespace tallyhall
