#pragma once

// The returns of a period from the shop's stored books: its sales dated in the period, its
// registration and rates from the settings and catalogue, its vouchers for the tie to the
// output ledgers. Reads only.

#include <vector>

#include "ports/ports.h"
#include "returns/filing_check.h"
#include "returns/gstr1.h"
#include "returns/gstr3b.h"

namespace tallyhall {

struct GstReturns {
  ReturnShop shop;
  long long invoices = 0;  // sales dated in the period
  Gstr1 gstr1;
  Gstr3b gstr3b;
  std::vector<Finding> findings;
};

GstReturns gstReturnsFromBooks(Ports& ports, const ReturnPeriod& period);

}  // namespace tallyhall
