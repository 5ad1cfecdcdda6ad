#pragma once

// Where a sale is supplied and how its tax divides between the heads. Tax is worked out in
// whole paise: per invoice, per rate, per head, each head rounded half up once, the way the
// returns check it (taxable × rate ÷ 100, to the paisa). Binary rounding would make ₹285.00
// at 2.5 % 7.12 instead of 7.13, and rounding the whole rate before halving it would make
// CGST + SGST 539.99 where each half is 270.00.

#include <string>
#include <string_view>
#include <vector>

namespace tallyhall {

// What decides the place of supply of one sale.
struct SupplyParties {
  std::string shopState;            // two digits
  bool placeBoundServices = false;  // restaurant or event: supplied where the shop is
  std::string buyerGstin;           // accepted GSTIN, or empty for an unregistered buyer
  std::string buyerState;           // the state recorded for the buyer, or empty
};

// Place-bound services: the shop's state. A registered buyer: its GSTIN's state. An
// unregistered buyer with a recorded state: that state. A walk-in: the shop's state.
std::string placeOfSupply(const SupplyParties& parties);

// Money as whole paise; amounts come from two-decimal figures, so the nearest paisa is exact.
long long toPaise(double amount);
double fromPaise(long long paise);

// value × rate% rounded half up to the paisa; `rate` may carry two decimals (0.25, 1.5).
long long percentOfPaise(long long paise, double ratePercent);

// The tax of one rate on one invoice. Within the shop's state the rate divides into central
// tax and state tax (union territory tax in the territories without a legislature), each at
// half the rate; beyond it, integrated tax at the whole rate.
struct RateTax {
  double rate = 0;
  long long taxable = 0;  // paise
  long long cgst = 0;
  long long sgst = 0;
  long long utgst = 0;
  long long igst = 0;
  long long cess = 0;

  long long tax() const { return cgst + sgst + utgst + igst + cess; }
};

bool interState(std::string_view shopState, std::string_view placeOfSupply);

RateTax taxAtRate(double rate, long long taxablePaise, std::string_view shopState,
                  std::string_view placeOfSupply);

// `amounts` spread over `weights` in proportion, each share whole paise, the shares adding
// up to `amount` exactly (the largest remainders take the odd paise). Zero weights get 0.
std::vector<long long> shareInProportion(long long amount, const std::vector<long long>& weights);

// The adjustment that brings a total to the nearest rupee, 50 paise going up: it is
// neither tax nor taxable value.
long long roundOffToRupee(long long totalPaise);

// "CGST @2.5%": the printed label of a head at its part of the rate.
std::string headLabel(std::string_view head, double ratePercent);

}  // namespace tallyhall
