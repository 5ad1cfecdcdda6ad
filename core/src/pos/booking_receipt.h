#pragma once

// The receipt of a held bill: its figures are worked out again from its lines, because a
// booking stores no totals.

#include <optional>
#include <string>

#include "pos/document_parts.h"
#include "pos/sheet_document.h"
#include "records/moments.h"
#include "records/sales_records.h"

namespace tallyhall {

struct BookingReceiptInput {
  std::string booking_number;
  std::string name;
  std::string date;
  std::string time;
  std::vector<LineItem> items;
  CustomerSnapshot customer;
  double subtotal = 0;  // after the discount
  bool tax_enabled = false;
  std::string tax_label;
  double tax_amount = 0;
  std::string tax_rate_label;
  double total = 0;
  std::string notes;
  std::optional<std::string> delivery_date;
  double discount_amount = 0;
  std::string discount_reason;
  std::string currency_symbol;
  std::string currency;
};

// The booking's figures, printed at `printedAt`: the bill of its own lines and discount.
BookingReceiptInput bookingReceiptInput(const Booking& booking, const DocumentSettings& settings,
                                        const LocalDateTime& printedAt);

std::string buildThermalBookingReceipt(const BookingReceiptInput& input,
                                       const DocumentSettings& settings);

// The same figures laid out on a sheet.
SheetDocumentInput bookingSheetInput(const Booking& booking, const BookingReceiptInput& figures);

}  // namespace tallyhall
