#pragma once

// The accounting store: groups, ledgers, vouchers and settings in the encrypted store (the
// Accounting copy, which never evicts to make room); the vouchers are a record list (see
// vault/record_lists.h). Reads go through the vault's cache, which is checked against the
// storage at every call, so two calls in a row always see each other's writes. Reads never
// fail: a missing or unreadable value reads as empty (or as the default settings). Every
// write returns whether the storage took it; a refused write is also logged.
//
// Records travel as JSON here so that fields written by other versions or forms survive a
// read-modify-write untouched; the rules compute on the value types of records.h.

#include <memory>
#include <string>
#include <string_view>

#include "accounting/outcome.h"
#include "accounting/records.h"
#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

Json getGroups(Ports& ports);
[[nodiscard]] WriteStatus saveGroups(Ports& ports, const Json& groups);
Saved<Json> addGroup(Ports& ports, const Json& fields);
// Refused, with nothing changed, when the patch would place the group under itself or one
// of its sub-groups (see group_parent.h), or when the storage refuses the write.
Outcome updateGroup(Ports& ports, std::string_view id, const Json& patch);
Outcome deleteGroup(Ports& ports, std::string_view id);

Json getLedgers(Ports& ports);
[[nodiscard]] WriteStatus saveLedgers(Ports& ports, const Json& ledgers);
Saved<Json> addLedger(Ports& ports, const Json& fields);
[[nodiscard]] WriteStatus updateLedger(Ports& ports, std::string_view id, const Json& patch);
Outcome deleteLedger(Ports& ports, std::string_view id);

Json getVouchers(Ports& ports);
[[nodiscard]] WriteStatus saveVouchers(Ports& ports, const Json& vouchers);
// No validation here: callers run validateEntries first. Always consumes one serial of the
// voucher's type; a passed number that is not blank (trimmed) is stored instead.
Saved<Json> addVoucher(Ports& ports, const Json& fields);
[[nodiscard]] WriteStatus updateVoucher(Ports& ports, std::string_view id, const Json& patch);
[[nodiscard]] WriteStatus deleteVoucher(Ports& ports, std::string_view id);
[[nodiscard]] WriteStatus deleteVouchersBySource(Ports& ports, std::string_view source,
                                                 std::string_view sourceRef);

// The first `count` vouchers of the list (the newest), without reading the others where the
// storage keeps them in rows.
std::vector<Voucher> newestVouchers(Ports& ports, std::size_t count);

// Prefix-YYYYMMDD-serial, the serial one running count per type (never restarts), padded to
// four digits and written in full beyond.
std::string formatVoucherNumber(std::string_view prefix, const std::string& yyyymmdd,
                                long long serial);
Saved<std::string> generateVoucherNumber(Ports& ports, std::string_view type);
std::string peekNextVoucherNumber(Ports& ports, std::string_view type);

Json getAccountingSettings(Ports& ports);
// The current settings shallow-merged with the patch (a patched `last_serials` replaces the
// whole map); returns what was stored.
Saved<Json> saveAccountingSettings(Ports& ports, const Json& patch);
// The settings stored whole, as a restore brings them back: what they lack (a closure, an
// active year) is gone, not kept from before.
[[nodiscard]] WriteStatus replaceAccountingSettings(Ports& ports, const Json& settings);

[[nodiscard]] WriteStatus seedDefaultsIfNeeded(Ports& ports);
// Appends each on-demand ledger (see chart.h) that the entries post to and the books lack;
// the ledgers already there stay exactly as they are.
[[nodiscard]] WriteStatus addLedgersPostedTo(Ports& ports,
                                             const std::vector<VoucherEntry>& entries);
// The default groups and ledgers in place of the chart, with the on-demand ledgers the books
// already have. Refused, with nothing changed, while
// a voucher posts to (or names as its party) a ledger the default chart does not have: its
// entries would point nowhere and the books would no longer balance.
Outcome resetChartOfAccounts(Ports& ports);
// Removes the books whole: groups, ledgers, every voucher and the settings (serials, active
// year, closures), so nothing is left that points into what went.
[[nodiscard]] WriteStatus clearAllAccounting(Ports& ports);

// One consistent copy of the four values for the statements, shared by every call while the
// stored values stay the same.
std::shared_ptr<const Books> readBooks(Ports& ports);

// The groups, ledgers and settings without a voucher: what the statements need beside the
// kept totals (accounting/kept_totals.h), read without reading the vouchers.
Books readChart(Ports& ports);

// Settings defaults overlaid by a stored record, serials merged key by key.
Json mergeAccountingSettings(const Json& stored);

// Fresh identity and timestamp for new records.
std::string newRecordId(Ports& ports);
std::string nowMoment(Ports& ports);

}  // namespace tallyhall
