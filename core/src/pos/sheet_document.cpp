/*
 * Builds the HTML of an A4 or A5 document. The input comes from invoiceSheetInput for a stored
 * sale or from sheetDocumentInputFromJson for a document described in JSON, and buildSheetDocument
 * then joins header, parties, items and totals in printing order. Two optional parts steer the
 * wording: without a payment the total is called an estimate, and with GST particulars the tax is
 * listed line by line from them instead of as one line. Figures are printed as given, not worked
 * out again, apart from the subtotal before discount and the line amounts.
 */
#include "pos/sheet_document.h"

#include <cmath>

#include "json/members.h"
#include "numeric/number_text.h"
#include "pos/amount_in_words.h"
#include "pos/display_text.h"
#include "text/markup_text.h"
#include "text/money_text.h"

namespace tallyhall {
namespace {

// Label and value go in as markup, so callers escape any text from a record or setting first.
std::string totalsRow(std::string_view label, std::string_view value) {
  return "<tr><td class=\"r\">" + std::string(label) + "</td><td class=\"r\" style=\"width:35%\">" +
         std::string(value) + "</td></tr>";
}

std::string header(const SheetDocumentInput& input, const DocumentSettings& settings,
                   PaperKind paper) {
  std::string left;
  // The logo gets a cell of its own only when there is one, so the shop name otherwise starts at
  // the left edge.
  if (std::string logo = logoImage(settings, paper); !logo.empty()) {
    left += "<td style=\"width:1%;padding-right:8px\">" + logo + "</td>";
  }
  left += "<td><div class=\"b\" style=\"font-size:160%\">" +
          escapeHtml(settings.receipt.shop_name) + "</div>";
  for (const std::string& line : shopLines(settings.receipt, true)) {
    left += "<div class=\"small\">" + line + "</div>";
  }
  left += "</td>";
  std::string right = "<td class=\"r\"><div class=\"b\" style=\"font-size:150%\">" +
                      escapeHtml(input.doc_title) + "</div><div># " + escapeHtml(input.doc_number) +
                      "</div><div>" + escapeHtml(input.date) + " \xC2\xB7 " +
                      escapeHtml(input.time) + "</div>";
  if (input.delivery_date && !input.delivery_date->empty()) {
    right += "<div>Delivery: " + escapeHtml(deliveryDateText(*input.delivery_date)) + "</div>";
  }
  if (input.doc_subtitle && !input.doc_subtitle->empty()) {
    right += "<div>" + escapeHtml(*input.doc_subtitle) + "</div>";
  }
  if (input.gst) {
    if (!input.gst->legend.empty()) {
      right += "<div class=\"small b\">" + escapeHtml(input.gst->legend) + "</div>";
    }
    if (!input.gst->placeOfSupply.empty()) {
      right += "<div>Place of supply: " + escapeHtml(input.gst->placeOfSupply) + "</div>";
    }
    // The flag decides whether the line is printed, not what it says: the answer shown is No.
    if (input.gst->reverseCharge) right += "<div>Reverse charge: No</div>";
  }
  if (input.banner) {
    // A colour other than "red" gives the blue background, an empty one included.
    const char* background = input.banner->color == "red" ? "#b00" : "#1976d2";
    right += std::string(
                 "<div class=\"banner b\" style=\"display:inline-block;color:#fff;"
                 "background:") +
             background + ";padding:2px 8px;margin-top:4px\">" + escapeHtml(input.banner->text) +
             "</div>";
  }
  right += "</td>";
  return "<table><tr>" + left + right + "</tr></table><div class=\"heavy\"></div>";
}

std::string parties(const SheetDocumentInput& input) {
  const std::string& symbol = input.currency_symbol;
  const std::string name = customerNameText(input.customer);
  std::string billTo = "<td><div class=\"b\">Bill To</div><div>" +
                       (name.empty() ? std::string("\xE2\x80\x94") : escapeHtml(name)) + "</div>";
  if (!input.customer.phone.empty())
    billTo += "<div>Ph: " + escapeHtml(input.customer.phone) + "</div>";
  if (!input.customer.address.empty())
    billTo += "<div>" + escapeHtml(input.customer.address) + "</div>";
  if (input.gst && !input.gst->buyerGstin.empty())
    billTo += "<div>GSTIN: " + escapeHtml(input.gst->buyerGstin) + "</div>";
  billTo += "</td>";
  std::string payment;
  // An input without a payment leaves this cell out, and the Bill To cell then has the row to
  // itself.
  if (input.payment) {
    const DocumentPayment& p = *input.payment;
    payment = "<td class=\"r\"><div class=\"b\">Payment</div><div>" +
              (p.pay_later ? std::string("Pay Later") : escapeHtml(p.mode)) + "</div>";
    for (const PaymentRow& row : p.rows) {
      payment += "<div>" + escapeHtml(row.label) + ": " + money(symbol, row.amount) + "</div>";
    }
    payment += "<div>Received: " + money(symbol, p.received) + "</div>";
    // The sign of the balance picks the line: 120 prints as due, -50 as change of 50, and 0 prints
    // neither.
    if (p.balance > 0) {
      payment += "<div class=\"b\" style=\"color:#b00\">Balance due: " + money(symbol, p.balance) +
                 "</div>";
    }
    if (p.balance < 0) payment += "<div>Change: " + money(symbol, std::fabs(p.balance)) + "</div>";
    payment += "</td>";
  }
  return "<table style=\"margin:6px 0\"><tr>" + billTo + payment + "</tr></table>";
}

std::string itemsTable(const SheetDocumentInput& input) {
  const std::string& symbol = input.currency_symbol;
  // The heading and the cell of each row both follow this flag; if they differed, the columns
  // after SKU would shift.
  const bool hsn = input.gst && input.gst->hsnOnSheet;
  std::string out =
      "<table class=\"items\"><tr style=\"border-bottom:1px solid #000\"><th>#</th>"
      "<th style=\"text-align:left\">Item</th><th style=\"text-align:left\">SKU</th>";
  if (hsn) out += "<th style=\"text-align:left\">HSN/SAC</th>";
  out += "<th class=\"r\">Qty</th><th class=\"r\">Unit Price</th><th class=\"r\">Amount</th></tr>";
  int position = 0;
  for (const LineItem& line : input.items) {
    out += "<tr style=\"border-bottom:1px solid #ddd\"><td>" + std::to_string(++position) +
           "</td><td>" + itemTitle(line);
    if (!line.description.empty()) {
      out += "<div class=\"small grey\">" + escapeHtml(line.description) + "</div>";
    }
    out += "</td><td style=\"font-family:monospace\">" +
           (line.sku.empty() ? std::string("\xE2\x80\x94") : escapeHtml(line.sku)) + "</td>";
    if (hsn) out += "<td>" + escapeHtml(line.gst.hsn.value_or("")) + "</td>";
    out += "<td class=\"r\">" + quantityText(line.quantity) + "</td><td class=\"r\">" +
           money(symbol, line.price);
    // The asterisk is explained by the note buildSheetDocument adds below the table.
    if (line.price_overridden.value_or(false)) out += "<span title=\"custom price\">*</span>";
    out += "</td><td class=\"r b\">" + money(symbol, lineAmount(line)) + "</td></tr>";
  }
  return out + "</table>";
}

std::string totals(const SheetDocumentInput& input) {
  const std::string& symbol = input.currency_symbol;
  // The stored subtotal already has the discount taken off, so it is added back: 900 with a
  // discount of 100 shows 1000, then -100.
  std::string rows = totalsRow("Subtotal", money(symbol, input.subtotal + input.discount_amount));
  if (input.discount_amount > 0) {
    std::string label = "Discount";
    if (!input.discount_reason.empty()) label += " (" + escapeHtml(input.discount_reason) + ")";
    rows += totalsRow(label, "-" + money(symbol, input.discount_amount));
  }
  // GST lines take the place of the single tax line, so tax is not shown twice. Round off is
  // printed only along with them.
  if (input.gst) {
    for (const auto& [label, amount] : input.gst->taxLines) {
      rows += totalsRow(escapeHtml(label), money(symbol, amount));
    }
    if (input.round_off) rows += totalsRow("Round off", money(symbol, *input.round_off));
  } else if (input.tax_enabled && input.tax_amount > 0) {
    rows += totalsRow(escapeHtml(input.tax_label) + " " + escapeHtml(input.tax_rate_label),
                      money(symbol, input.tax_amount));
  }
  const char* totalLabel = input.payment ? "TOTAL" : "ESTIMATED TOTAL";
  rows += "<tr class=\"b\" style=\"font-size:130%;border-bottom:2px solid #000\"><td class=\"r\">" +
          std::string(totalLabel) + "</td><td class=\"r\">" + money(symbol, input.total) +
          "</td></tr>";
  return "<table style=\"width:60%;margin-left:auto;margin-top:6px\">" + rows + "</table>";
}

}  // namespace

// Anything but an object gives an input with its defaults. GST particulars, round off and payment
// rows are not read from the JSON, so such a document prints at most the single tax line and no
// list of payments.
SheetDocumentInput sheetDocumentInputFromJson(const Json& json) {
  SheetDocumentInput input;
  if (!json.is_object()) return input;
  input.doc_title = textMember(json, "doc_title");
  input.doc_number = textMember(json, "doc_number");
  input.doc_subtitle = optionalTextMember(json, "doc_subtitle");
  input.date = textMember(json, "date");
  input.time = textMember(json, "time");
  input.delivery_date = optionalTextMember(json, "delivery_date");
  if (const auto banner = json.find("banner"); banner != json.end() && banner->is_object()) {
    input.banner = DocumentBanner{textMember(*banner, "text"), textMember(*banner, "color")};
  }
  if (const auto customer = json.find("customer"); customer != json.end()) {
    input.customer = customerSnapshotFromJson(*customer);
  }
  // A payment that is missing or not an object leaves the field unset, and the sheet then says
  // ESTIMATED TOTAL.
  if (const auto payment = json.find("payment"); payment != json.end() && payment->is_object()) {
    input.payment = DocumentPayment{textMember(*payment, "mode"),
                                    numberMember(*payment, "received"),
                                    numberMember(*payment, "balance"),
                                    flagMember(*payment, "pay_later"),
                                    {}};
  }
  // The items keep their order in the array, which gives the row numbers on the sheet.
  if (const auto items = json.find("items"); items != json.end() && items->is_array()) {
    for (const Json& item : *items) input.items.push_back(lineItemFromJson(item));
  }
  input.subtotal = numberMember(json, "subtotal");
  input.discount_amount = numberMember(json, "discount_amount");
  input.discount_reason = textMember(json, "discount_reason");
  input.tax_enabled = flagMember(json, "tax_enabled");
  input.tax_label = textMember(json, "tax_label");
  input.tax_rate_label = textMember(json, "tax_rate_label");
  input.tax_amount = numberMember(json, "tax_amount");
  input.total = numberMember(json, "total");
  input.currency = textMember(json, "currency");
  input.currency_symbol = textMember(json, "currency_symbol");
  input.notes = textMember(json, "notes");
  input.footer_text = optionalTextMember(json, "footer_text");
  return input;
}

std::string buildSheetDocument(const SheetDocumentInput& input, std::string_view formatId,
                               const DocumentSettings& settings) {
  // Any id other than "A4" prints as A5, "thermal" and an empty one included.
  const PaperKind paper = formatId == "A4" ? PaperKind::A4 : PaperKind::A5;
  std::string html = pageStart(input.doc_title + " " + input.doc_number, paper);
  // A copy, because show_gst may have to be turned on for a document with GST particulars while
  // the caller's settings stay as they are. Only the header reads the copy.
  DocumentSettings shown = settings;
  if (input.gst && input.gst->shopGstin) shown.receipt.show_gst = true;
  html += header(input, shown, paper) + parties(input) + itemsTable(input) + totals(input);
  html += "<div class=\"r\" style=\"font-style:italic;margin-top:4px\">In Words: " +
          escapeHtml(amountInWords(input.total, currencyWord(input.currency))) + "</div>";
  // One note serves every marked line, so the search stops at the first.
  for (const LineItem& line : input.items) {
    if (line.price_overridden.value_or(false)) {
      html += "<div class=\"small grey\">* custom price applied</div>";
      break;
    }
  }
  if (!input.notes.empty()) {
    html += "<div style=\"background:#fff8e1;padding:4px 6px;margin-top:6px\">Note: " +
            escapeHtml(input.notes) + "</div>";
  }
  // Missing and empty differ: with no footer text the shop's own footer is printed, while an empty
  // one prints no terms.
  const std::string terms = input.footer_text ? *input.footer_text : settings.receipt.footer;
  html += "<table style=\"margin-top:14px\"><tr><td class=\"small\">" + escapeHtml(terms) +
          "</td><td class=\"r\">" + signatureBlock(settings.receipt, paper) + "</td></tr></table>";
  return html + std::string(kPageEnd);
}

// Maps a stored sale to the sheet's input. A payment is set whatever the sale, so the total is
// headed TOTAL even when unpaid; footer_text is left unset, so the shop's footer is used.
SheetDocumentInput invoiceSheetInput(const Transaction& sale, const DocumentSettings& settings) {
  SheetDocumentInput input;
  // Worked out first because the title comes from it; a sale without particulars is headed TAX
  // INVOICE.
  input.gst = gstParticulars(sale, settings.receipt);
  input.doc_title = input.gst ? input.gst->title : "TAX INVOICE";
  input.round_off = sale.round_off;
  input.doc_number = sale.invoice_number;
  input.date = sale.date;
  input.time = sale.time;
  input.delivery_date = sale.delivery_date;
  // The banner follows showsUnpaid, while the payment cell's Pay Later wording follows isUnpaid.
  if (sale.showsUnpaid()) input.banner = DocumentBanner{"PAY LATER \xC2\xB7 UNPAID", "red"};
  input.customer = sale.customer;
  // Received comes from receivedInAll and not from sale.received, since the balance beside it also
  // counts payments made after the sale.
  input.payment = DocumentPayment{sale.payment_mode, receivedInAll(sale), sale.balance,
                                  sale.isUnpaid(), paymentRows(sale)};
  input.items = sale.items;
  input.subtotal = sale.subtotal;
  input.discount_amount = sale.discount();
  input.discount_reason = sale.discount_reason.value_or("");
  input.tax_enabled = sale.tax_enabled;
  input.tax_label = settings.tax.label.empty() ? "Tax" : settings.tax.label;
  // A rate of 18 gives "(18%)"; a rate of 0, or a sale without tax, gives an empty rate label.
  input.tax_rate_label =
      sale.tax_enabled && sale.tax_rate != 0 ? "(" + formatNumber(sale.tax_rate) + "%)" : "";
  input.tax_amount = sale.tax_amount;
  input.total = sale.total;
  input.currency = sale.currency;
  input.currency_symbol = sale.currency_symbol;
  input.notes = sale.notes.value_or("");
  return input;
}

}  // namespace tallyhall
