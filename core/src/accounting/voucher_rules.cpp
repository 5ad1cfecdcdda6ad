/*
 * Carries a voucher form from its starting rows to a stored voucher. JSON input becomes rows in
 * which NaN marks an amount that could not be read, and every sum here replaces NaN before adding.
 * Saving drops unusable rows, validates the rest and only then writes through the books store. The
 * contra check and the search are separate and only read what they are given.
 */
#include "accounting/voucher_rules.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "accounting/books_store.h"
#include "accounting/chart.h"
#include "accounting/posting.h"
#include "numeric/balance.h"
#include "numeric/rounding.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// A single NaN would turn the whole sum into NaN, so autoBalance passes each amount through here
// first.
double numberOrZero(double value) {
  return std::isnan(value) ? 0.0 : value;
}

VoucherFormRow row(Side side, std::string_view ledger) {
  return VoucherFormRow{side, std::string(ledger), 0};
}

}  // namespace

// Rows start at amount 0, so entriesToSave drops them until an amount is entered. Journal rows
// also start without a ledger, as no default pair fits them.
std::optional<VoucherStart> startingVoucher(const std::string& type) {
  namespace L = DEFAULT_LEDGER_IDS;
  if (type == "sales")
    return VoucherStart{"", {row(Side::Debit, L::cash), row(Side::Credit, L::sales)}};
  if (type == "purchase")
    return VoucherStart{"", {row(Side::Debit, L::purchase), row(Side::Credit, L::cash)}};
  if (type == "receipt")
    return VoucherStart{"", {row(Side::Debit, L::cash), row(Side::Credit, L::debtors)}};
  if (type == "payment")
    return VoucherStart{"", {row(Side::Debit, L::creditors), row(Side::Credit, L::cash)}};
  if (type == "contra") {
    return VoucherStart{"Cash withdrawal/deposit",
                        {row(Side::Debit, L::upi_bank), row(Side::Credit, L::cash)}};
  }
  if (type == "sales_return") {
    return VoucherStart{"Goods returned by customer",
                        {row(Side::Debit, L::sales_return), row(Side::Credit, L::debtors)}};
  }
  if (type == "customer_return") {
    return VoucherStart{"Refund issued to customer",
                        {row(Side::Debit, L::sales_return), row(Side::Credit, L::cash)}};
  }
  if (type == "journal") return VoucherStart{"", {row(Side::Debit, ""), row(Side::Debit, "")}};
  return std::nullopt;
}

// Cash credit rows stay out of both sums because their amount is the result being worked out. With
// a debit of 500 and a credit of 120 on another ledger, the cash row gets 380; with other credits
// of 600 it gets 0, not -100.
std::vector<VoucherFormRow> autoBalance(std::vector<VoucherFormRow> rows) {
  double debits = 0;
  double otherCredits = 0;
  for (const VoucherFormRow& r : rows) {
    if (r.type == Side::Debit) {
      debits += numberOrZero(r.amount);
    } else if (r.ledger_id != DEFAULT_LEDGER_IDS::cash) {
      otherCredits += numberOrZero(r.amount);
    }
  }
  const double target = std::max(0.0, round2(debits - otherCredits));
  for (VoucherFormRow& r : rows) {
    if (r.type == Side::Credit && r.ledger_id == DEFAULT_LEDGER_IDS::cash) {
      // NaN is tested on its own so that the outcome does not depend on how amountsBalance
      // compares it.
      if (std::isnan(r.amount) || !amountsBalance(r.amount, target)) r.amount = target;
      return rows;
    }
  }
  // The row is added even when the target is 0; saving drops it again if it stays so.
  rows.push_back(VoucherFormRow{Side::Credit, std::string(DEFAULT_LEDGER_IDS::cash), target});
  return rows;
}

namespace {

// Shared by entriesToSave and voucherFormTotals, so an amount is cleaned the same way for both.
double amountToSave(const VoucherFormRow& row) {
  return std::isnan(row.amount) || row.amount < 0 ? 0.0 : row.amount;
}

}  // namespace

std::vector<VoucherEntry> entriesToSave(const std::vector<VoucherFormRow>& rows) {
  std::vector<VoucherEntry> entries;
  for (const VoucherFormRow& r : rows) {
    const double amount = amountToSave(r);
    if (amount == 0 || r.ledger_id.empty()) continue;
    entries.push_back(VoucherEntry{r.ledger_id, amount, r.type});
  }
  return entries;
}

VoucherFormTotals voucherFormTotals(const std::vector<VoucherFormRow>& rows) {
  VoucherFormTotals totals;
  for (const VoucherFormRow& r : rows) {
    (r.type == Side::Debit ? totals.debit : totals.credit) += amountToSave(r);
  }
  totals.debit = round2(totals.debit);
  totals.credit = round2(totals.credit);
  // Must come before the balance test, since 0 against 0 would otherwise count as balanced. The
  // totals are already rounded, so a lone 0.004 is still empty.
  if (totals.debit == 0 && totals.credit == 0) {
    totals.balance = VoucherFormBalance::Empty;
  } else if (amountsBalance(totals.debit, totals.credit)) {
    totals.balance = VoucherFormBalance::Balanced;
  } else {
    totals.balance = VoucherFormBalance::Unbalanced;
  }
  return totals;
}

bool isContraLedger(const Ledger& ledger, const std::vector<Group>& groups) {
  for (const Group& group : groups) {
    // The first group with the ledger's id settles the answer either way; the final return is
    // reached only when no group has that id.
    if (group.id != ledger.group_id) continue;
    if (group.parent_id !=
        std::optional<std::string>(std::string(DEFAULT_GROUP_IDS::current_assets))) {
      return false;
    }
    const std::string name = lowerCase(group.name);
    return name.find("cash") != std::string::npos || name.find("bank") != std::string::npos;
  }
  return false;
}

bool voucherMatchesSearch(const Voucher& voucher,
                          const std::unordered_map<std::string, std::string>& ledgerNames,
                          const std::string& search) {
  // The parts are joined with spaces, so one search can span them: "12 rent" finds number "12"
  // with narration "Rent for May". An empty search matches every voucher.
  std::string haystack = voucher.number + " " + voucher.narration + " ";
  for (std::size_t i = 0; i < voucher.entries.size(); ++i) {
    if (i > 0) haystack += ' ';
    const auto name = ledgerNames.find(voucher.entries[i].ledger_id);
    if (name != ledgerNames.end()) haystack += name->second;
  }
  return lowerCase(haystack).find(lowerCase(trimmed(search))) != std::string::npos;
}

std::vector<const Voucher*> searchVouchers(const Books& books, const std::string& search,
                                           const std::string& type) {
  std::unordered_map<std::string, std::string> names;
  // Built once for the whole list, so naming an entry's ledger needs no scan of the ledgers for
  // each voucher.
  for (const Ledger& ledger : books.ledgers) names.emplace(ledger.id, ledger.name);
  std::vector<const Voucher*> matching;
  for (const Voucher& voucher : books.vouchers) {
    if ((type.empty() || voucher.type == type) && voucherMatchesSearch(voucher, names, search)) {
      // Points into `books`, so the result is usable only while that object lives and its vouchers
      // are not changed.
      matching.push_back(&voucher);
    }
  }
  return matching;
}

VoucherSave saveVoucherForm(Ports& ports, const VoucherForm& form) {
  // Cleaning runs before validation, so blank rows left on the form are never judged. A refusal at
  // this stage returns before anything is written.
  const std::vector<VoucherEntry> entries = entriesToSave(form.entries);
  const Outcome valid = validateEntries(entries);
  if (!valid.ok) {
    return {Outcome::refused(valid.reason.empty() ? "Invalid voucher." : valid.reason), nullptr};
  }
  const std::string number = trimmed(form.number);
  const std::string narration = trimmed(form.narration);
  if (form.editingId) {
    Json patch{{"type", form.type},
               {"date", form.date},
               {"narration", narration},
               {"entries", entriesToJson(entries)}};
    // A blank number is left out of the patch rather than written as empty text, which would
    // replace the stored one.
    if (!number.empty()) patch["number"] = number;
    if (const Outcome written = writtenOrRefused(updateVoucher(ports, *form.editingId, patch));
        !written.ok) {
      return {written, nullptr};
    }
    // The voucher is read back so that the caller gets what was stored, not the patch. The object
    // test comes first because value() throws on other JSON types.
    for (const Json& stored : getVouchers(ports)) {
      if (stored.is_object() && stored.value("id", "") == *form.editingId)
        return {Outcome::success(), stored};
    }
    // The update has already succeeded here, so the outcome stays a success although the voucher
    // is null; callers must allow for that.
    return {Outcome::success(), nullptr};
  }
  Json fields{{"type", form.type},
              {"date", form.date},
              {"narration", narration},
              {"entries", entriesToJson(entries)},
              {"source", "manual"}};
  if (!number.empty()) fields["number"] = number;
  Saved<Json> added = addVoucher(ports, fields);
  if (!added.stored()) return {writtenOrRefused(added.status), nullptr};
  return {Outcome::success(), std::move(added.value)};
}

// A value that is not an object gives the default row with amount 0, while an object without a
// readable amount gives NaN.
VoucherFormRow formRowFromJson(const Json& json) {
  VoucherFormRow r;
  if (!json.is_object()) return r;
  r.type = json.value("type", "") == "credit" ? Side::Credit : Side::Debit;
  const auto ledger = json.find("ledger_id");
  if (ledger != json.end() && ledger->is_string()) r.ledger_id = ledger->get<std::string>();
  const auto amount = json.find("amount");
  r.amount = std::numeric_limits<double>::quiet_NaN();
  if (amount != json.end() && amount->is_number()) {
    r.amount = amount->get<double>();
  } else if (amount != json.end() && amount->is_string()) {
    // A number field's text counts only when the whole text is a number.
    const std::string text = trimmed(amount->get<std::string>());
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: "12.5" ends at the terminator and counts,
    // "12abc" stops at "a" and stays NaN. Empty text also ends at the terminator, with value 0,
    // hence its own test.
    if (!text.empty() && end != nullptr && *end == '\0') r.amount = value;
  }
  return r;
}

Json toJson(const VoucherFormRow& r) {
  // JSON has no NaN, so it is written as null, which formRowFromJson reads back as NaN.
  return Json{{"type", sideName(r.type)},
              {"ledger_id", r.ledger_id},
              {"amount", std::isnan(r.amount) ? Json(nullptr) : Json(r.amount)}};
}

VoucherForm voucherFormFromJson(const Json& json) {
  VoucherForm form;
  if (!json.is_object()) return form;
  // A missing member or one of another type reads as empty text, so it does not fail the whole
  // form.
  const auto text = [&](const char* name) {
    const auto found = json.find(name);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  const std::string editing = text("id");
  // An empty id leaves editingId absent, which makes saveVoucherForm add a voucher instead of
  // updating one.
  if (!editing.empty()) form.editingId = editing;
  form.type = text("type");
  form.number = text("number");
  form.date = text("date");
  form.narration = text("narration");
  if (const auto entries = json.find("entries"); entries != json.end() && entries->is_array()) {
    for (const Json& e : *entries) form.entries.push_back(formRowFromJson(e));
  }
  return form;
}

}  // namespace tallyhall
