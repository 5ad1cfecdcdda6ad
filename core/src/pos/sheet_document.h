#pragma once

// The A4/A5 document: a tax invoice of a sale or the receipt of a booking, laid out from one
// input whatever it came from.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "pos/document_parts.h"
#include "pos/dues.h"
#include "pos/gst_particulars.h"
#include "records/sales_records.h"

namespace tallyhall {

struct DocumentBanner {
  std::string text;
  std::string color;  // "red"; anything else is blue
};

// The payment block of a document. `received` counts what came at the counter and since;
// `rows` are the split parts and later payments listed above it (see pos/dues.h).
struct DocumentPayment {
  std::string mode;
  double received = 0;
  double balance = 0;
  bool pay_later = false;
  std::vector<PaymentRow> rows;
};

struct SheetDocumentInput {
  std::string doc_title;
  std::string doc_number;
  std::optional<std::string> doc_subtitle;
  std::string date;
  std::string time;
  std::optional<std::string> delivery_date;
  std::optional<DocumentBanner> banner;
  CustomerSnapshot customer;
  std::optional<DocumentPayment> payment;
  std::vector<LineItem> items;
  double subtotal = 0;  // after the discount
  double discount_amount = 0;
  std::string discount_reason;
  bool tax_enabled = false;
  std::string tax_label;
  std::string tax_rate_label;
  double tax_amount = 0;
  double total = 0;
  std::string currency = "INR";
  std::string currency_symbol;
  std::string notes;
  std::optional<std::string> footer_text;
  std::optional<GstParticulars> gst;  // a sale's GST particulars; replaces the one tax line
  std::optional<double> round_off;
};

SheetDocumentInput sheetDocumentInputFromJson(const Json& json);

std::string buildSheetDocument(const SheetDocumentInput& input, std::string_view formatId,
                               const DocumentSettings& settings);

// The tax invoice of a stored sale on a sheet.
SheetDocumentInput invoiceSheetInput(const Transaction& sale, const DocumentSettings& settings);

}  // namespace tallyhall
