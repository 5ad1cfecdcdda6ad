/*
 * Decides whether an edit of a sale passes as it is, is refused or becomes a credit note, and
 * numbers the notes. The old and edited tax breakups are compared rate by rate in whole paise.
 * Each note keeps a snapshot of the sale from before it, and issuedSale and saleAfterNote read the
 * sale's earlier states from these snapshots.
 */
#include "pos/credit_notes.h"

#include <map>

#include "accounting/calendar.h"
#include "gst/tax_split.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

constexpr std::string_view kSeries = "CN/";

// Rows of the same rate are added together, so splitting or merging rows does not count as a
// change. Whole paise make the later comparisons exact.
std::map<double, RateTax> byRate(const std::vector<TaxBreakupRow>& rows) {
  std::map<double, RateTax> out;
  for (const TaxBreakupRow& row : rows) {
    RateTax& tax = out[row.rate];
    tax.rate = row.rate;
    tax.taxable += toPaise(row.taxable);
    tax.cgst += toPaise(row.cgst);
    tax.sgst += toPaise(row.sgst);
    tax.utgst += toPaise(row.utgst);
    tax.igst += toPaise(row.igst);
    tax.cess += toPaise(row.cess);
  }
  return out;
}

// Counts months across years, so December 2025 (24311) comes directly before January 2026 (24312).
int monthIndex(const CalendarDate& date) {
  return date.year * 12 + date.month - 1;
}

// "25-26" for the financial year (April to March) of the date.
std::string yearLabel(const CalendarDate& date) {
  // January to March belong to the year begun the April before: March 2026 gives 2025, hence
  // "25-26".
  const int first = date.month >= 4 ? date.year : date.year - 1;
  const auto twoDigits = [](int year) {
    const int y = year % 100;
    return std::string(1, static_cast<char>('0' + y / 10)) + static_cast<char>('0' + y % 10);
  };
  return twoDigits(first) + "-" + twoDigits(first + 1);
}

std::string buyerGstin(const Transaction& sale) {
  return sale.customer.registration.gstin.value_or("");
}

}  // namespace

EditOfFiledSale creditNoteForEdit(const Transaction& old, const Transaction& edited,
                                  const CalendarDate& today, bool filesReturns) {
  EditOfFiledSale out;
  const std::optional<CalendarDate> sold = parseDayFirstDate(old.date);
  // An answer with neither refusal nor note lets the edit through as it is. A sale dated in
  // today's month or a later one ends here too.
  if (!filesReturns || !old.place_of_supply || !sold || monthIndex(today) <= monthIndex(*sold)) {
    return out;
  }
  const std::string filed = "Invoice " + old.invoice_number + " belongs to the GST return of " +
                            old.date.substr(3) + ", whose month has ended: ";
  if (edited.place_of_supply != old.place_of_supply || buyerGstin(edited) != buyerGstin(old)) {
    out.refusal = filed +
                  "its buyer GSTIN and place of supply stay as filed. Discard the changes, or "
                  "bill the buyer on a new sale.";
    return out;
  }
  const std::string raised =
      filed + "it can be brought down, never raised. Bill the rest on a new sale.";
  const std::map<double, RateTax> before = byRate(old.tax_breakup);
  std::map<double, RateTax> after = byRate(edited.tax_breakup);
  CreditNote note;
  bool reduced = false;
  // A rate the old sale lacks counts as a raise only when it carries an amount; a row of zeros
  // passes.
  for (auto& [rate, now] : after) {
    if (!before.contains(rate) && (now.taxable > 0 || now.tax() > 0)) {
      out.refusal = raised;
      return out;
    }
  }
  for (const auto& [rate, was] : before) {
    // A rate the edit dropped is inserted here with zeros, so its whole old amount becomes the
    // reduction. This is why the map is not const.
    const RateTax now = after[rate];
    // Positive means the amount fell: taxable 1000 brought down to 800 gives 20000 paise. A single
    // head that rose refuses the whole edit, even when the others fell.
    const long long down[] = {was.taxable - now.taxable, was.cgst - now.cgst, was.sgst - now.sgst,
                              was.utgst - now.utgst,     was.igst - now.igst, was.cess - now.cess};
    TaxBreakupRow row{rate};
    double* heads[] = {&row.taxable, &row.cgst, &row.sgst, &row.utgst, &row.igst, &row.cess};
    bool changed = false;
    for (std::size_t i = 0; i < std::size(down); ++i) {
      if (down[i] < 0) {
        out.refusal = raised;
        return out;
      }
      *heads[i] = fromPaise(down[i]);
      changed = changed || down[i] != 0;
    }
    if (changed) note.reduction.push_back(row);
    reduced = reduced || changed;
  }
  // The total is checked on its own, since it can move while every tax head stays the same.
  const long long valueDown = toPaise(old.total) - toPaise(edited.total);
  if (!reduced && valueDown == 0) return out;
  if (valueDown < 0) {
    out.refusal = raised;
    return out;
  }
  note.date = isoDate(today);
  note.value = fromPaise(valueDown);
  // The snapshot drops its own notes, so snapshots do not nest inside one another.
  Transaction was = old;
  was.credit_notes.clear();
  note.before = std::make_shared<const Transaction>(std::move(was));
  out.note = std::move(note);
  return out;
}

std::string nextCreditNoteNumber(const std::vector<Transaction>& sales, const CalendarDate& today) {
  const std::string prefix = std::string(kSeries) + yearLabel(today) + "/";
  // Starting from 0 makes the first note of a year 0001. Notes of other years and serials with
  // anything but digits are passed over.
  long long highest = 0;
  for (const Transaction& sale : sales) {
    for (const CreditNote& note : sale.credit_notes) {
      if (!note.number.starts_with(prefix)) continue;
      const std::string serial = note.number.substr(prefix.size());
      if (!serial.empty() && serial.find_first_not_of("0123456789") == std::string::npos) {
        highest = std::max(highest, std::stoll(serial));
      }
    }
  }
  std::string serial = std::to_string(highest + 1);
  // Pads to four digits, 7 becoming 0007; longer serials keep their length.
  if (serial.size() < 4) serial.insert(0, 4 - serial.size(), '0');
  return prefix + serial;
}

// The reference points to the argument or to a snapshot its notes hold, so the sale must outlive
// it.
const Transaction& issuedSale(const Transaction& sale) {
  if (sale.credit_notes.empty() || !sale.credit_notes.front().before) return sale;
  return *sale.credit_notes.front().before;
}

// With two notes, index 0 gives the snapshot in the second note and index 1 gives the sale itself.
const Transaction& saleAfterNote(const Transaction& sale, std::size_t index) {
  const std::size_t next = index + 1;
  if (next < sale.credit_notes.size() && sale.credit_notes[next].before) {
    return *sale.credit_notes[next].before;
  }
  return sale;
}

}  // namespace tallyhall
