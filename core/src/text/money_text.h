#pragma once

// How the shop writes money and quantities wherever they are read: the till, the
// documents, the reports and the files.

#include <string>
#include <string_view>

namespace tallyhall {

// Symbol directly before the amount with 2 decimals, grouped the Indian way: "₹450.00",
// "₹1,23,456.00"; a negative amount's sign comes first: "-₹1,234.00".
std::string moneyText(std::string_view symbol, double amount);

// A single quantity: an integer when whole, else 2 decimals.
std::string quantityText(double quantity);

}  // namespace tallyhall
