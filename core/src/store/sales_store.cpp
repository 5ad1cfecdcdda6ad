/*
 * Keeps sales, held bills and customers in the main store. Sales and bookings go through the
 * record-list functions, with a callback picking the records to change or remove; customers are
 * one array that is read whole, changed and written back. Once a sale is added or replaced in the
 * list, the old and new versions are passed on to the invoice-number and totals bookkeeping, which
 * is left alone when the list write fails.
 */
#include "store/sales_store.h"

#include <algorithm>

#include "json/members.h"
#include "records/moments.h"
#include "records/settings_records.h"
#include "store/invoice_numbers.h"
#include "store/kept_sale_totals.h"
#include "store/numbering.h"
#include "text/text.h"
#include "vault/record_lists.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// The type checks come first because a stored record may be any JSON value; a numeric id does not
// match, even with the same digits.
bool hasId(const Json& record, std::string_view id) {
  return record.is_object() && record.contains("id") && record["id"].is_string() &&
         record["id"].get_ref<const std::string&>() == id;
}

// `record` laid over `base`, then `id` and the creation moments put in front.
Json stamped(const Json& record, std::initializer_list<std::pair<const char*, Json>> first) {
  Json out = Json::object();
  for (const auto& [name, value] : first) out[name] = value;
  if (record.is_object()) {
    for (const auto& [name, value] : record.items()) {
      // Names already set from `first` win, so an id or created_at that arrives with the record is
      // dropped. A record that is not an object yields the stamped members alone.
      if (!out.contains(name)) out[name] = value;
    }
  }
  return out;
}

}  // namespace

Json getTransactions(Ports& ports) {
  return readArray(ports, TRANSACTIONS_KEY);
}

SharedJson sharedTransactions(Ports& ports) {
  return readList(ports, StoreCopy::Main, TRANSACTIONS_KEY);
}

SharedJson transactionsPage(Ports& ports, std::size_t offset, std::size_t limit) {
  return readListPage(ports, StoreCopy::Main, TRANSACTIONS_KEY, offset, limit);
}

std::size_t transactionCount(Ports& ports) {
  return listSize(ports, StoreCopy::Main, TRANSACTIONS_KEY);
}

std::optional<Json> findTransaction(Ports& ports, std::string_view id) {
  for (const Json& sale : *sharedTransactions(ports)) {
    if (hasId(sale, id)) return sale;
  }
  return std::nullopt;
}

Saved<Json> addTransaction(Ports& ports, const Json& sale) {
  Json stored =
      stamped(sale, {{"id", newId(ports)}, {"created_at", isoTimestamp(ports.clock.nowMs())}});
  WriteStatus status = putFirstInList(ports, StoreCopy::Main, TRANSACTIONS_KEY, stored);
  // Null and the empty list say that no earlier sale was replaced. The status is then that of the
  // totals, so a result other than Ok can also come back for a sale that is already in the list.
  if (status == WriteStatus::Ok) {
    noteSaleStored(ports, nullptr, stored);
    status = noteSaleTotals(ports, {}, stored);
  }
  return {std::move(stored), status};
}

WriteStatus replaceTransaction(Ports& ports, std::string_view id, const Json& sale) {
  std::vector<Json> replaced;
  const WriteStatus status =
      changeInList(ports, StoreCopy::Main, TRANSACTIONS_KEY, [&](Json& existing) {
        if (!hasId(existing, id)) return false;
        // The old version is kept because the bookkeeping after the write needs it, and by then
        // the list holds the new one.
        replaced.push_back(std::move(existing));
        existing = sale;
        return true;
      });
  // With no matching sale there is nothing to pass on, and the list's own status is the answer.
  if (status != WriteStatus::Ok || replaced.empty()) return status;
  noteSaleStored(ports, &replaced.front(), sale);
  return noteSaleTotals(ports, replaced, sale);
}

Json getBookings(Ports& ports) {
  return readArray(ports, BOOKINGS_KEY);
}

Saved<Json> addBooking(Ports& ports, const Json& booking) {
  // One clock reading dates the number and both timestamps, so a booking made around midnight
  // cannot take its number from a later moment than its created_at.
  const double now = ports.clock.nowMs();
  std::string number = textMember(booking, "booking_number");
  WriteStatus counterStatus = WriteStatus::Ok;
  if (number.empty()) {
    Saved<std::string> issued = generateBookingNumber(ports, now);
    number = std::move(issued.value);
    counterStatus = issued.status;
  }
  Json stored = layOver(booking, Json::object());
  stored["id"] = newId(ports);
  stored["booking_number"] = number;
  stored["created_at"] = isoTimestamp(now);
  stored["updated_at"] = isoTimestamp(now);
  const WriteStatus status = putFirstInList(ports, StoreCopy::Main, BOOKINGS_KEY, stored);
  // A booking that was stored while its counter was not still reports the failure, since the next
  // booking could then be given the same number.
  return {std::move(stored), worse(counterStatus, status)};
}

WriteStatus updateBooking(Ports& ports, std::string_view id, const Json& fields) {
  const std::string now = isoTimestamp(ports.clock.nowMs());
  return changeInList(ports, StoreCopy::Main, BOOKINGS_KEY, [&](Json& booking) {
    if (!hasId(booking, id)) return false;
    booking = layOver(std::move(booking), fields);
    // Set after the fields are laid over, so an updated_at among them does not survive.
    booking["updated_at"] = now;
    return true;
  });
}

WriteStatus deleteBooking(Ports& ports, std::string_view id) {
  return removeFromList(ports, StoreCopy::Main, BOOKINGS_KEY,
                        [&](const Json& booking) { return hasId(booking, id); });
}

Json getCustomers(Ports& ports) {
  return readArray(ports, CUSTOMERS_KEY);
}

WriteStatus upsertCustomer(Ports& ports, const Json& snapshot) {
  const std::string name = textMember(snapshot, "name");
  const std::string phone = textMember(snapshot, "phone");
  if (trimmed(name).empty() && trimmed(phone).empty()) return WriteStatus::Ok;
  Json customers = readArrayForUpdate(ports, CUSTOMERS_KEY);
  const std::string lowerName = lowerCase(name);
  const auto match = std::find_if(customers.begin(), customers.end(), [&](const Json& c) {
    // Either test is enough and the first hit in array order wins, so a customer found by name may
    // hold another phone, which a non-blank given one then replaces. The emptiness checks stop
    // customers without a phone, or without a name, from matching each other.
    return (!phone.empty() && textMember(c, "phone") == phone) ||
           (!name.empty() && lowerCase(textMember(c, "name")) == lowerName);
  });
  if (match != customers.end()) {
    // A sale knows only what the cashier typed this time: a blank field leaves what the
    // master already holds (an address given at an earlier sale, say).
    Json given = Json::object();
    for (const auto& member : snapshot.items()) {
      // The master keeps its own id, so whatever refers to the customer by it still finds the same
      // record.
      if (member.key() == "id") continue;
      // Only blank strings are held back; values of other types are laid over the master as given.
      if (member.value().is_string() &&
          trimmed(member.value().get_ref<const std::string&>()).empty())
        continue;
      given[member.key()] = member.value();
    }
    *match = layOver(std::move(*match), given);
  } else {
    customers.push_back(stamped(snapshot, {{"id", newId(ports)}}));
  }
  return writeRecord(ports, StoreCopy::Main, CUSTOMERS_KEY, std::move(customers));
}

}  // namespace tallyhall
