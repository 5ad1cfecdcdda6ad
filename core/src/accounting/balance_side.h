#pragma once

// The side a balance stands on, as the books write it beside its amount: "Dr" for a debit
// balance (debit − credit above 0), "Cr" for a credit one, and nothing for a nil balance,
// which stands on neither. Every list, statement and export that prints a side uses this.

namespace tallyhall {

inline const char* balanceSide(double net) {
  return net > 0 ? "Dr" : net < 0 ? "Cr" : "";
}

}  // namespace tallyhall
