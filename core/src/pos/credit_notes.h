#pragma once

// When an edit of a sale needs a credit note. A GST return is filed for each month from the
// sales dated in it; once the month is over its return may have been filed, so an edit on a
// later day must not change what that return said. Such an edit may only bring the sale
// down: the reduction, rate by rate, becomes a credit note dated the day of the edit and is
// reported in that month's return, while the earlier return and the books of the sale's own
// day keep the invoice as issued. Raising an invoice of an ended month, or moving it to
// another buyer GSTIN or place of supply, would rewrite the filed return: a new sale bills
// the extra instead. Sales of a shop that files no returns (composition, unregistered) and
// sales from before the tax by head are edited as before.

#include <optional>
#include <string>
#include <vector>

#include "calendar/civil_days.h"
#include "records/sales_records.h"

namespace tallyhall {

struct EditOfFiledSale {
  std::optional<std::string> refusal;  // why the edit cannot be saved, for the cashier
  std::optional<CreditNote> note;      // the reduction, without its id and number yet
};

// `today` is the local day of the edit; `filesReturns` is true for a regular registration.
EditOfFiledSale creditNoteForEdit(const Transaction& old, const Transaction& edited,
                                  const CalendarDate& today, bool filesReturns);

// The next number of the credit-note series of today's financial year, "CN/25-26/0001",
// after the highest one any sale carries.
std::string nextCreditNoteNumber(const std::vector<Transaction>& sales, const CalendarDate& today);

// The sale as first issued: as it stood before its first credit note.
const Transaction& issuedSale(const Transaction& sale);

// The sale as it stood just after note `index`: before the next note, or as it is now.
const Transaction& saleAfterNote(const Transaction& sale, std::size_t index);

}  // namespace tallyhall
