#include "accounting/day_book_order.h"

#include "accounting/statements.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

// The books are watched, not held, so the cache never keeps a replaced book alive.
struct DayBookOrder {
  std::weak_ptr<const Books> books;
  std::vector<const Voucher*> order;
};

}  // namespace

std::vector<const Voucher*> orderedDayBook(Ports& ports, const std::shared_ptr<const Books>& books,
                                           const PeriodRange& range) {
  DayBookOrder& cached = ports.vault.slot<DayBookOrder>();
  if (cached.books.lock() != books) {
    // A stable sort of the whole book and then a filter keeps the same vouchers in the same
    // order as a filter and then a stable sort.
    cached = {books, dayBook(*books, PeriodRange{})};
  }
  std::vector<const Voucher*> inRange;
  for (const Voucher* voucher : cached.order) {
    if (range.contains(voucher->date)) inRange.push_back(voucher);
  }
  return inRange;
}

}  // namespace tallyhall
