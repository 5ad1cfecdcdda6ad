/*
 * Spells amounts in words with Indian grouping, passing a currency code through currencyWord first
 * as the caller must. An unknown code such as XYZ falls back to Rupees.
 */
#include <gtest/gtest.h>

#include <limits>

#include "pos/amount_in_words.h"

namespace tallyhall {
namespace {

// 10203040 splits into 1 crore (10000000), 2 lakh (200000), 3 thousand and 40. Above that the
// crores are grouped again: 1000000000000 is 100000 crore, hence "One Lakh Crore".
TEST(AmountInWords, IndianGroupingAndPaise) {
  const struct {
    double amount;
    const char* currency;
    const char* words;
  } cases[] = {
      {2468.5, "INR", "Rupees Two Thousand Four Hundred Sixty Eight and Fifty Paise Only"},
      {10203040, "INR", "Rupees One Crore Two Lakh Three Thousand Forty Only"},
      {0, "INR", "Rupees Zero Only"},
      {-5, "INR", "Minus Rupees Five Only"},
      {100.07, "USD", "Dollars One Hundred and Seven Paise Only"},
      {119, "EUR", "Euros One Hundred Nineteen Only"},
      {1'000'000'000'000, "GBP", "Pounds One Lakh Crore Only"},
      {12.35, "XYZ", "Rupees Twelve and Thirty Five Paise Only"},
      {100'000, "INR", "Rupees One Lakh Only"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(amountInWords(c.amount, currencyWord(c.currency)), c.words) << c.amount;
  }
}

TEST(AmountInWords, EmptyWordAndNonFinite) {
  // An empty currency word must leave no leading space.
  EXPECT_EQ(amountInWords(21, ""), "Twenty One Only");
  EXPECT_EQ(amountInWords(std::numeric_limits<double>::quiet_NaN()), "—");
  EXPECT_EQ(amountInWords(std::numeric_limits<double>::infinity()), "—");
}

}  // namespace
}  // namespace tallyhall
