#pragma once

// Sales (newest first), held bills (newest first) and customers, each one array.

#include <optional>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"
#include "store/main_store.h"

namespace tallyhall {

Json getTransactions(Ports& ports);
// The same list shared read-only: no copy of years of sales for a caller that only looks.
SharedJson sharedTransactions(Ports& ports);
// At most `limit` sales from the `offset`-th on, newest first, reading only those where the
// storage keeps them in rows (see readListPage).
SharedJson transactionsPage(Ports& ports, std::size_t offset, std::size_t limit);
// How many sales are stored, without reading them (see listSize).
std::size_t transactionCount(Ports& ports);
// The first sale with that `id` as it is stored, found without copying the others.
std::optional<Json> findTransaction(Ports& ports, std::string_view id);
// Inserts the sale first with a new `id` and `created_at` = now (given values replaced).
Saved<Json> addTransaction(Ports& ports, const Json& sale);
// Every sale with that `id` is replaced by `sale` as a whole.
[[nodiscard]] WriteStatus replaceTransaction(Ports& ports, std::string_view id, const Json& sale);

Json getBookings(Ports& ports);
// Stores the booking first with a new `id`, its own non-empty `booking_number` or the
// day's next one, and `created_at` = `updated_at` = now.
Saved<Json> addBooking(Ports& ports, const Json& booking);
[[nodiscard]] WriteStatus updateBooking(Ports& ports, std::string_view id, const Json& fields);
[[nodiscard]] WriteStatus deleteBooking(Ports& ports, std::string_view id);

Json getCustomers(Ports& ports);
// Merges a sale's customer into the master: nothing when name and phone are both blank;
// otherwise the first customer with the same non-empty phone, or the same non-empty name
// ignoring case, takes the given non-blank fields (its id and other fields stay); else a new
// customer is appended.
[[nodiscard]] WriteStatus upsertCustomer(Ports& ports, const Json& snapshot);

}  // namespace tallyhall
