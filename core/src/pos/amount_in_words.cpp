#include "pos/amount_in_words.h"

#include <cmath>
#include <cstdint>

namespace tallyhall {
namespace {

constexpr const char* kOnes[] = {"",        "One",     "Two",       "Three",    "Four",
                                 "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                 "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                 "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr const char* kTens[] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                 "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

void appendWord(std::string& out, std::string_view word) {
  if (word.empty()) return;
  if (!out.empty()) out += ' ';
  out += word;
}

std::string belowThousand(int m) {
  std::string out;
  if (m >= 100) {
    out = std::string(kOnes[m / 100]) + " Hundred";
  }
  const int rest = m % 100;
  if (rest >= 20) {
    appendWord(out, kTens[rest / 10]);
    appendWord(out, kOnes[rest % 10]);
  } else if (rest >= 1) {
    appendWord(out, kOnes[rest]);
  }
  return out;
}

// Whole numbers as doubles: amounts beyond 2^53 are already whole, and crore nests, so
// floor/fmod on doubles covers every finite amount without overflow.
std::string wholeNumberWords(double n) {
  if (n == 0) return "Zero";
  std::string out;
  const double crore = std::floor(n / 10'000'000);
  if (crore > 0) appendWord(out, wholeNumberWords(crore) + " Crore");
  n = std::fmod(n, 10'000'000);
  const int lakh = static_cast<int>(std::floor(n / 100'000));
  if (lakh > 0) appendWord(out, belowThousand(lakh) + " Lakh");
  n = std::fmod(n, 100'000);
  const int thousand = static_cast<int>(std::floor(n / 1'000));
  if (thousand > 0) appendWord(out, belowThousand(thousand) + " Thousand");
  appendWord(out, belowThousand(static_cast<int>(std::fmod(n, 1'000))));
  return out;
}

}  // namespace

std::string amountInWords(double amount, std::string_view currencyWord) {
  if (!std::isfinite(amount)) return "—";
  const double magnitude = std::fabs(amount);
  const double whole = std::floor(magnitude);
  // Halves up, as Math.round does for these non-negative values.
  const int paise = static_cast<int>(std::floor((magnitude - whole) * 100 + 0.5));
  std::string out = currencyWord.empty() ? "" : std::string(currencyWord) + " ";
  out += wholeNumberWords(whole);
  if (paise > 0) {
    // 0.999 rounds to 100 paise; the words below a thousand still read it as written.
    out += " and " + belowThousand(paise) + " Paise Only";
  } else {
    out += " Only";
  }
  return amount < 0 ? "Minus " + out : out;
}

std::string currencyWord(std::string_view currencyCode) {
  if (currencyCode == "USD") return "Dollars";
  if (currencyCode == "EUR") return "Euros";
  if (currencyCode == "GBP") return "Pounds";
  return "Rupees";
}

}  // namespace tallyhall
