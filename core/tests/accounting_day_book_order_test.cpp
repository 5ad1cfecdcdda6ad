// The day book screen's cached order of the whole book must list exactly what dayBook lists,
// and follow every change of the stored vouchers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/day_book_order.h"
#include "accounting/statements.h"
#include "accounting_test_support.h"

namespace tallyhall {
namespace {

using testing_books::BooksStore;

// The number serves as the id too, so a voucher can be deleted by the letter the lists show. Only
// the date and the creation moment matter to the order.
Json voucher(const char* number, const char* date, const char* createdAt) {
  return Json{
      {"id", number},
      {"type", "journal"},
      {"number", number},
      {"date", date},
      {"narration", ""},
      {"created_at", createdAt},
      {"entries",
       Json::array({Json{{"ledger_id", "led-cash"}, {"amount", 10}, {"type", "debit"}},
                    Json{{"ledger_id", "led-sales"}, {"amount", 10}, {"type", "credit"}}})}};
}

// Copies the numbers out at once, so the result no longer depends on the books the pointers came
// from.
std::vector<std::string> numbers(const std::vector<const Voucher*>& vouchers) {
  std::vector<std::string> out;
  for (const Voucher* v : vouchers) out.push_back(v->number);
  return out;
}

// An empty text leaves that end of the period open.
PeriodRange range(const char* from, const char* to) {
  return PeriodRange{from[0] ? std::optional<std::string>(from) : std::nullopt,
                     to[0] ? std::optional<std::string>(to) : std::nullopt};
}

TEST(DayBookOrder, ListsWhatTheDayBookListsAndFollowsEveryStoredChange) {
  BooksStore store;
  // Same dates with different creation moments, and equal keys kept in stored order.
  ASSERT_EQ(
      saveVouchers(store.ports, Json::array({voucher("A", "2025-04-02", "2025-04-02T09:00:00Z"),
                                             voucher("B", "2025-04-03", "2025-04-03T08:00:00Z"),
                                             voucher("C", "2025-04-02", "2025-04-02T11:00:00Z"),
                                             voucher("D", "2025-05-01", "2025-05-01T10:00:00Z"),
                                             voucher("E", "2025-04-02", "2025-04-02T11:00:00Z")})),
      WriteStatus::Ok);
  // No bounds, a single day, an open end, an open start, and a period with no vouchers.
  const std::vector<PeriodRange> ranges = {range("", ""), range("2025-04-02", "2025-04-02"),
                                           range("2025-04-03", ""), range("", "2025-04-30"),
                                           range("2025-06-01", "")};
  for (const PeriodRange& r : ranges) {
    SCOPED_TRACE(r.from.value_or("") + ".." + r.to.value_or(""));
    const auto books = readBooks(store.ports);
    EXPECT_EQ(numbers(orderedDayBook(store.ports, books, r)), numbers(dayBook(*books, r)));
  }
  // The fixed list guards against both functions being wrong alike. Newest date first, then the
  // later creation moment: D, B, then C and E of the same moment in stored order, then A.
  EXPECT_EQ(numbers(orderedDayBook(store.ports, readBooks(store.ports), range("", ""))),
            (std::vector<std::string>{"D", "B", "C", "E", "A"}));

  // A voucher added and one deleted: the next reading lists the new book.
  ASSERT_TRUE(addVoucher(store.ports, voucher("F", "2025-04-03", "2025-04-03T09:00:00Z")).stored());
  // One added and one deleted leaves five vouchers as before, so an order renewed only when the
  // count changes would fail here. F comes before B, being created an hour later on the same day.
  ASSERT_EQ(deleteVoucher(store.ports, "D"), WriteStatus::Ok);
  EXPECT_EQ(numbers(orderedDayBook(store.ports, readBooks(store.ports), range("", ""))),
            (std::vector<std::string>{"F", "B", "C", "E", "A"}));
}

}  // namespace
}  // namespace tallyhall
