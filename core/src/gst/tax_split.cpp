/*
 * Works out where a sale is supplied, what tax falls under which head, and how totals are rounded
 * or shared out. Amounts are converted to whole paise and rates to hundredths of a percent, so
 * that the tax itself is computed in integers. Comparing the place of supply with the shop's state
 * then selects either integrated tax or two equal halves.
 */
#include "gst/tax_split.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gst/gstin.h"
#include "gst/states.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

// value × numerator ÷ denominator, half up, for values and numerators of either sign.
long long dividedHalfUp(long long value, long long numerator, long long denominator) {
  const long long product = value * numerator;
  // Adding half the divisor before the integer division rounds half up: 28500 paise at 2.5 % is
  // 28500 × 250 ÷ 10000 = 712.5, which gives 713. Working on the magnitude makes -28500 give -713,
  // so a reversal cancels the original exactly.
  const long long magnitude = (std::llabs(product) * 2 + denominator) / (2 * denominator);
  return product < 0 ? -magnitude : magnitude;
}

// Rates are kept in hundredths of a percent, so 0.25 % and 1.5 % stay exact.
long long basisPoints(double ratePercent) {
  return std::llround(ratePercent * 100);
}

}  // namespace

std::string placeOfSupply(const SupplyParties& parties) {
  // The order of these tests is the rule: place-bound services win even over a buyer with a GSTIN
  // from another state.
  if (parties.placeBoundServices) return parties.shopState;
  if (!parties.buyerGstin.empty()) return std::string(gstinStateCode(parties.buyerGstin));
  if (!parties.buyerState.empty()) return parties.buyerState;
  return parties.shopState;
}

long long toPaise(double amount) {
  // Rounding is needed, not truncation: 0.29 × 100 comes out just under 29 in binary and would be
  // cut to 28.
  return std::llround(amount * 100);
}

double fromPaise(long long paise) {
  return static_cast<double>(paise) / 100;
}

long long percentOfPaise(long long paise, double ratePercent) {
  return dividedHalfUp(paise, basisPoints(ratePercent), 10000);
}

bool interState(std::string_view shopState, std::string_view placeOfSupply) {
  // An empty place of supply counts as within the state.
  return !placeOfSupply.empty() && placeOfSupply != shopState;
}

RateTax taxAtRate(double rate, long long taxablePaise, std::string_view shopState,
                  std::string_view placeOfSupply) {
  RateTax tax;
  tax.rate = rate;
  tax.taxable = taxablePaise;
  if (interState(shopState, placeOfSupply)) {
    tax.igst = percentOfPaise(taxablePaise, rate);
    return tax;
  }
  // Each half is rounded on its own: that is the figure the returns check.
  const long long half = dividedHalfUp(taxablePaise, basisPoints(rate), 20000);
  // The divisor 20000 takes half the rate in one step. For 28500 paise at 5 % each half is 712.5,
  // rounded to 713, so the two heads add up to 1426 where the whole rate would give 1425.
  tax.cgst = half;
  // The shop's own state picks the head; a code not in the table falls to state tax.
  const GstState* state = gstStateByCode(shopState);
  (state && state->utgst ? tax.utgst : tax.sgst) = half;
  return tax;
}

std::vector<long long> shareInProportion(long long amount, const std::vector<long long>& weights) {
  std::vector<long long> shares(weights.size(), 0);
  const long long whole = std::accumulate(weights.begin(), weights.end(), 0LL);
  // With no weight to go by, all shares stay 0 and the amount is not given out; this also keeps
  // the division below from dividing by zero.
  if (whole == 0) return shares;
  std::vector<std::pair<long double, std::size_t>> remainders;
  long long given = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const long double exact = static_cast<long double>(amount) * weights[i] / whole;
    // Rounding down, also for negative amounts, means that with weights of zero or more the shares
    // can only fall short, which the last loop makes good by adding. 100 over weights 1, 1, 1
    // starts as 33 each with 1 left.
    shares[i] = static_cast<long long>(std::floor(exact));
    given += shares[i];
    remainders.emplace_back(exact - shares[i], i);
  }
  // A stable sort gives equal remainders to the earlier entry first, so that example ends as 34,
  // 33, 33 each time.
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t k = 0; given < amount && k < remainders.size(); ++k, ++given) {
    ++shares[remainders[k].second];
  }
  return shares;
}

long long roundOffToRupee(long long totalPaise) {
  // 12350 paise goes up to 124 rupees, an adjustment of +50; 12349 goes down to 123, an adjustment
  // of -49.
  const long long rupees = (totalPaise + 50) / 100;
  return rupees * 100 - totalPaise;
}

std::string headLabel(std::string_view head, double ratePercent) {
  return std::string(head) + " @" + formatNumber(ratePercent) + "%";
}

}  // namespace tallyhall
