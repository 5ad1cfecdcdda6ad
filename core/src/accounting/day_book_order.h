#pragma once

// The day book screen pages through a period's vouchers at every scroll and period change.
// Sorting twenty thousand vouchers each time costs more than the rest of the call, so the
// whole book is put in day-book order once per books value (see readBooks, which hands out
// the same books while the stored values stay the same) and a period's day book is then the
// part of that order inside the period.

#include <memory>
#include <vector>

#include "accounting/period.h"
#include "accounting/records.h"
#include "ports/ports.h"

namespace tallyhall {

// The same vouchers in the same order as dayBook(*books, range); they point into `books`.
std::vector<const Voucher*> orderedDayBook(Ports& ports, const std::shared_ptr<const Books>& books,
                                           const PeriodRange& range);

}  // namespace tallyhall
