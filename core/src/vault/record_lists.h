#pragma once

// The growing collections (sales, bookings, vouchers) as lists of records. What a caller
// reads and the values they hold are the same however the storage keeps them:
// - without record lists in the Ports (the web view's storage, the plain in-memory one) a
//   list is one stored value under its key, an array, written whole as it always was;
// - with them, each record is its own stored value ("TL1:" + the record's JSON, encrypted as
//   every value is) in a row of the list named by the key, so adding, changing or removing
//   one record costs the same at any length. The assembled list is kept in the vault cache,
//   checked against the storage's version at each call and changed in place by the vault's
//   own writes. A whole value still found under the key (written the old way, say by an
//   import) is taken over into rows at the next read.
// A record that cannot be read (another device's key, a damaged row) fails the read with
// UnreadableValue and stays in place: a list missing it would be written back without it.

#include <functional>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"
#include "vault/known_values.h"
#include "vault/secure_store.h"

namespace tallyhall {

inline constexpr std::string_view kSalesListKey = "tl_pos_transactions";
inline constexpr std::string_view kBookingsListKey = "tl_pos_drafts";
inline constexpr std::string_view kVouchersListKey = "tl_acc_vouchers";

// True for the keys stored as record lists when the storage has them.
bool isRecordListKey(std::string_view key);

// The list, shared read-only: an empty array when absent. A list that is stored but is not an
// array, or holds a record that cannot be read, raises UnreadableValue.
SharedJson readList(Ports& ports, StoreCopy copy, std::string_view key);
// The same list as toJsonText writes it.
SharedText readListText(Ports& ports, StoreCopy copy, std::string_view key);

// At most `limit` records of the list from the `offset`-th on (0 is the front), reading only
// those where the storage keeps the list in rows and the vault does not hold it already.
// Raises UnreadableValue as readList does, for the records it reads.
SharedJson readListPage(Ports& ports, StoreCopy copy, std::string_view key, std::size_t offset,
                        std::size_t limit);

// A number that changes whenever the list may have changed, by this process or another;
// equal numbers promise the same list.
std::uint64_t listStamp(Ports& ports, StoreCopy copy, std::string_view key);

// The list's stamp when the vault holds it as the storage has it, else 0: for a caller that
// keeps something of its own in step with the list, without the list being read for it.
std::uint64_t heldListStamp(Ports& ports, std::string_view key);

// How many records the list holds, without reading them where it is not held already (years
// of sales take seconds to decrypt). Counted from the rows, a record that cannot be read
// (another device's key) counts: reading the list fails on it.
std::size_t listSize(Ports& ports, StoreCopy copy, std::string_view key);

// Puts `record` in front of the list.
[[nodiscard]] WriteStatus putFirstInList(Ports& ports, StoreCopy copy, std::string_view key,
                                         const Json& record);
// Calls `change` on every record; those it changed (returned true for) are written back.
// Nothing is written when it changed none. A record it returns false for must be left as it
// was: the cached record is handed over, not a copy.
[[nodiscard]] WriteStatus changeInList(Ports& ports, StoreCopy copy, std::string_view key,
                                       const std::function<bool(Json&)>& change);
// Removes every record `matches` accepts; nothing is written when none matched. `matches`
// is called once for each record, front to back.
[[nodiscard]] WriteStatus removeFromList(Ports& ports, StoreCopy copy, std::string_view key,
                                         const std::function<bool(const Json&)>& matches);
// The whole list replaced by `records` (an array).
[[nodiscard]] WriteStatus replaceList(Ports& ports, StoreCopy copy, std::string_view key,
                                      const Json& records);

// The list as one stored value, as the key held it before lists had rows: for the
// persistence snapshot and the backup file. nullopt when it has no rows.
std::optional<std::string> listAsStoredValue(Ports& ports, StoreCopy copy, std::string_view key);

// Lists kept beside a stored object. Where the storage has rows, an object may keep some of
// its array members as lists of their own instead of inside its value (an in-store snapshot
// shares the books' records this way, so ten snapshots do not store the books ten times):
// its "in_rows" member names them, and each is the list memberList(key, member).
inline constexpr std::string_view kInRowsMember = "in_rows";
std::string memberList(std::string_view key, std::string_view member);

// Where the storage has rows: the list `to` becomes a copy of the list `from`, sharing its
// stored records. Failed where it has none.
[[nodiscard]] WriteStatus copyList(Ports& ports, StoreCopy copy, std::string_view from,
                                   std::string_view to);

// Removes the lists kept beside objects that are no longer stored, among the keys starting
// with `prefix` (nothing where the storage has no rows).
[[nodiscard]] WriteStatus dropMemberLists(Ports& ports, std::string_view prefix);

// The stored object under `key` with the members it keeps in rows put back into its value,
// as one stored value (for the persistence snapshot); its stored value as it is when it
// keeps none.
std::optional<std::string> withMembersInline(Ports& ports, StoreCopy copy, std::string_view key);

}  // namespace tallyhall
