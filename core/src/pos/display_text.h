#pragma once

// How the sales screen and its documents write dates, quantities and money.

#include <string>
#include <string_view>

#include "ports/ports.h"
#include "records/moments.h"
#include "records/sales_records.h"

namespace tallyhall {

// "DD/MM/YYYY" and "HH:MM:SS" of a local moment, as a sale's `date` and `time` hold them.
std::string saleDateText(const LocalDateTime& at);
std::string saleTimeText(const LocalDateTime& at);

// A delivery date "YYYY-MM-DD..." as "DD/MM/YYYY"; other non-empty text unchanged.
std::string deliveryDateText(std::string_view deliveryDate);

// An ISO moment as local "DD/MM/YYYY HH:MM"; text that is no moment is shown as it is.
std::string momentText(const Clock& clock, std::string_view iso);

// A single quantity: an integer when whole, else 2 decimals.
std::string quantityText(double quantity);

// The customer's name where a document prints it: "Walk-in" for a sale to nobody in
// particular (no name, no phone), "" for a phone without a name.
std::string customerNameText(const CustomerSnapshot& customer);

// Symbol directly before the amount with 2 decimals, grouped the Indian way: "₹450.00",
// "₹1,23,456.00"; a negative amount's sign comes first: "-₹1,234.00".
std::string moneyText(std::string_view symbol, double amount);

}  // namespace tallyhall
