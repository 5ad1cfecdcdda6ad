#pragma once

#include <string>
#include <string_view>

namespace tallyhall {

// An amount in words with Indian grouping (crore, lakh, thousand), as every printed
// document shows it: 2468.5 → "Rupees Two Thousand Four Hundred Sixty Eight and Fifty
// Paise Only". The fractional word is "Paise" whatever the currency; a negative amount
// reads "Minus ..."; a value that is not finite reads "—".
std::string amountInWords(double amount, std::string_view currencyWord = "Rupees");

// The word for a currency code: INR, USD, EUR and GBP are known; anything else is Rupees.
std::string currencyWord(std::string_view currencyCode);

}  // namespace tallyhall
