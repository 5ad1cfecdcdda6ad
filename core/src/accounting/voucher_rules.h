#pragma once

// The rules of the voucher form, kept here so the screen only renders and collects input:
// starting values per type, auto-balance against the Cash credit row, the clean-up and
// validation on save, the ledgers a contra voucher may use, and the voucher search.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "accounting/outcome.h"
#include "accounting/records.h"
#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

// A row as the form holds it; `amount` is NaN when the field holds no number.
struct VoucherFormRow {
  Side type = Side::Debit;
  std::string ledger_id;
  double amount = 0;
};

struct VoucherStart {
  std::string narration;
  std::vector<VoucherFormRow> entries;
};

// Absent for an unknown type.
std::optional<VoucherStart> startingVoucher(const std::string& type);

// The first Cash credit row takes (all debits − credits on other ledgers), rounded and at
// least 0; it is added when missing.
std::vector<VoucherFormRow> autoBalance(std::vector<VoucherFormRow> rows);

// Non-numbers and negatives become 0; rows with amount 0 or no ledger are dropped.
std::vector<VoucherEntry> entriesToSave(const std::vector<VoucherFormRow>& rows);

// The totals under the form's rows, each amount counted as saving counts it. A form with
// nothing on either side is empty, not balanced: there is no voucher in it yet.
enum class VoucherFormBalance { Empty, Balanced, Unbalanced };
struct VoucherFormTotals {
  double debit = 0;
  double credit = 0;
  VoucherFormBalance balance = VoucherFormBalance::Empty;
};
VoucherFormTotals voucherFormTotals(const std::vector<VoucherFormRow>& rows);

// Ledgers offered on a contra voucher: their group sits directly under Current Assets and
// its name mentions cash or bank in any letter case.
bool isContraLedger(const Ledger& ledger, const std::vector<Group>& groups);

// Number, narration and the entries' ledger names, lower-cased, contain the trimmed,
// lower-cased search text.
bool voucherMatchesSearch(const Voucher& voucher,
                          const std::unordered_map<std::string, std::string>& ledgerNames,
                          const std::string& search);

// The vouchers list: the stored vouchers of one type (every type when empty) that match the
// search, in stored order.
std::vector<const Voucher*> searchVouchers(const Books& books, const std::string& search,
                                           const std::string& type);

struct VoucherForm {
  std::optional<std::string> editingId;  // absent for a new voucher
  std::string type;
  std::string number;
  std::string date;
  std::string narration;
  std::vector<VoucherFormRow> entries;
};

struct VoucherSave {
  Outcome outcome;
  Json voucher;  // the stored voucher on success
};

// Cleans and validates the rows ("Invalid voucher." when validation gives no reason), then
// adds a manual voucher or updates the edited one (which keeps its number when the field
// is blank and never consumes a serial).
VoucherSave saveVoucherForm(Ports& ports, const VoucherForm& form);

VoucherFormRow formRowFromJson(const Json& json);
Json toJson(const VoucherFormRow& row);
VoucherForm voucherFormFromJson(const Json& json);

}  // namespace tallyhall
