#pragma once

// Two money amounts balance when they agree to the paisa: what is left between them is
// under half a paisa, the noise of adding up doubles, never an amount anyone typed. Every
// "balanced" the books decide (a voucher as it is saved, the voucher form's totals, the
// trial balance, the balance sheet, the dashboard) is this one rule, so no screen can call
// balanced what another calls out by a paisa.

#include <cmath>

namespace tallyhall {

inline constexpr double kHalfPaisa = 0.005;

inline bool amountsBalance(double debit, double credit) {
  return std::fabs(debit - credit) < kHalfPaisa;
}

}  // namespace tallyhall
