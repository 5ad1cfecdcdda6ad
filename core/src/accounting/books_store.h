#pragma once

// The accounting store: groups, ledgers, vouchers and settings, each one JSON value in the
// encrypted store (the Accounting copy, which never evicts to make room). Every operation
// reads the whole value afresh and writes the whole value back; only readBooks keeps its
// last copy, and only while the stored texts are exactly those it was read from, so two
// calls in a row always see each other's writes. Reads never fail: a missing or unreadable
// value reads as empty (or as the default settings). A write the storage refuses is logged
// by the encrypted store and dropped; callers are not told.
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
void saveGroups(Ports& ports, const Json& groups);
Json addGroup(Ports& ports, const Json& fields);
// Refused, with nothing changed, when the patch would place the group under itself or one
// of its sub-groups (see group_parent.h).
Outcome updateGroup(Ports& ports, std::string_view id, const Json& patch);
Outcome deleteGroup(Ports& ports, std::string_view id);

Json getLedgers(Ports& ports);
void saveLedgers(Ports& ports, const Json& ledgers);
Json addLedger(Ports& ports, const Json& fields);
void updateLedger(Ports& ports, std::string_view id, const Json& patch);
Outcome deleteLedger(Ports& ports, std::string_view id);

Json getVouchers(Ports& ports);
void saveVouchers(Ports& ports, const Json& vouchers);
// No validation here: callers run validateEntries first. Always consumes one serial of the
// voucher's type; a passed number that is not blank (trimmed) is stored instead.
Json addVoucher(Ports& ports, const Json& fields);
void updateVoucher(Ports& ports, std::string_view id, const Json& patch);
void deleteVoucher(Ports& ports, std::string_view id);
void deleteVouchersBySource(Ports& ports, std::string_view source, std::string_view sourceRef);

// Prefix-YYYYMMDD-serial, the serial one running count per type (never restarts), padded to
// four digits and written in full beyond.
std::string formatVoucherNumber(std::string_view prefix, const std::string& yyyymmdd,
                                long long serial);
std::string generateVoucherNumber(Ports& ports, std::string_view type);
std::string peekNextVoucherNumber(Ports& ports, std::string_view type);

Json getAccountingSettings(Ports& ports);
// The current settings shallow-merged with the patch (a patched `last_serials` replaces the
// whole map); returns what was stored.
Json saveAccountingSettings(Ports& ports, const Json& patch);

void seedDefaultsIfNeeded(Ports& ports);
void resetChartOfAccounts(Ports& ports);
void clearAllAccounting(Ports& ports);

// One consistent copy of the four values for the statements, shared by every call while the
// stored values stay the same.
std::shared_ptr<const Books> readBooks(Ports& ports);

// Settings defaults overlaid by a stored record, serials merged key by key.
Json mergeAccountingSettings(const Json& stored);

// Fresh identity and timestamp for new records.
std::string newRecordId(Ports& ports);
std::string nowMoment(Ports& ports);

}  // namespace tallyhall
