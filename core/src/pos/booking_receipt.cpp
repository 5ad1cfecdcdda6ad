#include "pos/booking_receipt.h"

#include <cctype>

#include "numeric/number_text.h"
#include "pos/amount_in_words.h"
#include "pos/bill.h"
#include "pos/display_text.h"
#include "pos/thermal_rows.h"
#include "text/markup_text.h"
#include "text/text.h"

namespace tallyhall {

namespace {
constexpr char kConfirmationOnly[] =
    "This is a booking confirmation only. A tax invoice will be issued at billing time.";
}

BookingReceiptInput bookingReceiptInput(const Booking& booking, const DocumentSettings& settings,
                                        const LocalDateTime& printedAt) {
  const double discount = booking.discount_amount.value_or(0);
  const BillFigures bill = computeBill(
      booking.items, settings.tax, discount > 0 ? formatNumber(discount) : "", DiscountType::Flat);
  BookingReceiptInput input;
  input.booking_number = booking.booking_number;
  input.name = booking.name;
  input.date = saleDateText(printedAt);
  input.time = saleTimeText(printedAt);
  input.items = booking.items;
  input.customer = booking.customer;
  input.subtotal = bill.netSubtotal;
  input.tax_enabled = settings.tax.enabled;
  input.tax_label = settings.tax.label.empty() ? "Tax" : settings.tax.label;
  input.tax_amount = bill.taxAfterDiscount;
  input.tax_rate_label = bill.uniformRate ? "(" + formatNumber(*bill.uniformRate) + "%)" +
                                                (settings.tax.inclusive ? " incl." : "")
                                          : "(mixed)";
  input.total = bill.total;
  input.notes = booking.notes;
  input.delivery_date = booking.delivery_date;
  input.discount_amount = bill.discountAmount;
  input.discount_reason = trimmed(booking.discount_reason.value_or(""));
  input.currency_symbol = settings.app.currency_symbol;
  input.currency = settings.app.currency.empty() ? "INR" : settings.app.currency;
  return input;
}

std::string buildThermalBookingReceipt(const BookingReceiptInput& input,
                                       const DocumentSettings& settings) {
  const std::string& symbol = input.currency_symbol;
  std::string html = pageStart("Booking " + input.booking_number, PaperKind::Thermal);
  html += thermalHead(settings, "Booking Receipt", true,
                      "<div class=\"b\" style=\"display:inline-block;color:#fff;background:#1976d2;"
                      "padding:1px 6px;margin-top:3px\">BOOKING \xC2\xB7 NOT YET BILLED</div>");
  std::vector<std::string> rows{
      thermalRow("Booking #", escapeHtml(input.booking_number), false, true)};
  if (!input.name.empty()) rows.push_back(thermalRow("Reference", escapeHtml(input.name)));
  rows.push_back(thermalRow("Date", escapeHtml(input.date)));
  rows.push_back(thermalRow("Time", escapeHtml(input.time)));
  if (input.delivery_date && !input.delivery_date->empty()) {
    rows.push_back(
        thermalRow("Delivery", escapeHtml(deliveryDateText(*input.delivery_date)), false, true));
  }
  if (!input.customer.name.empty()) {
    rows.push_back(thermalRow("Customer", escapeHtml(input.customer.name), false, true));
  }
  if (!input.customer.phone.empty())
    rows.push_back(thermalRow("Phone", escapeHtml(input.customer.phone)));
  if (!input.customer.address.empty()) {
    rows.push_back(thermalRow("Address", escapeHtml(input.customer.address)));
  }
  html += "<div class=\"heavy\"></div>" + thermalTable(rows);
  html += "<div class=\"dash\"></div>" + thermalItems(input.items, symbol);

  std::vector<std::string> totals{
      thermalRow("Subtotal", money(symbol, input.subtotal + input.discount_amount))};
  if (input.discount_amount > 0) {
    std::string label = "Discount";
    if (!input.discount_reason.empty()) label += " (" + escapeHtml(input.discount_reason) + ")";
    totals.push_back(thermalRow(label, "-" + money(symbol, input.discount_amount)));
  }
  if (input.tax_enabled && input.tax_amount > 0) {
    totals.push_back(
        thermalRow(escapeHtml(input.tax_label) + " " + escapeHtml(input.tax_rate_label),
                   money(symbol, input.tax_amount)));
  }
  totals.push_back(thermalRow("ESTIMATED TOTAL", money(symbol, input.total), true));
  html += "<div class=\"dash\"></div>" + thermalTable(totals) + "<div class=\"heavy\"></div>";
  html += "<div class=\"dash\"></div><div class=\"c\" style=\"font-style:italic\">In Words: " +
          escapeHtml(amountInWords(input.total, currencyWord(input.currency))) + "</div>";
  html += "<div class=\"dash\"></div><div class=\"c grey\" style=\"font-style:italic\">" +
          std::string(kConfirmationOnly) + "</div>";
  if (!input.notes.empty()) {
    html += "<div class=\"dash\"></div><div>Note: " + escapeHtml(input.notes) + "</div>";
  }
  if (std::string signature = signatureBlock(settings.receipt, PaperKind::Thermal);
      !signature.empty()) {
    html += "<div class=\"dash\"></div>" + signature;
  }
  if (!settings.receipt.footer.empty()) {
    html += "<div class=\"dash\"></div><div class=\"c\">" + escapeHtml(settings.receipt.footer) +
            "</div>";
  }
  return html + std::string(kPageEnd);
}

SheetDocumentInput bookingSheetInput(const Booking& booking, const BookingReceiptInput& figures) {
  SheetDocumentInput input;
  input.doc_title = "BOOKING";
  if (!booking.booking_number.empty()) {
    input.doc_number = booking.booking_number;
  } else {
    input.doc_number = booking.id.substr(0, 8);
    for (char& c : input.doc_number)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  input.doc_subtitle = booking.name;
  input.date = figures.date;
  input.time = figures.time;
  input.delivery_date = figures.delivery_date;
  input.banner = DocumentBanner{"BOOKING \xC2\xB7 NOT YET BILLED", "blue"};
  input.customer = figures.customer;
  input.items = figures.items;
  input.subtotal = figures.subtotal;
  input.discount_amount = figures.discount_amount;
  input.discount_reason = figures.discount_reason;
  input.tax_enabled = figures.tax_enabled;
  input.tax_label = figures.tax_label;
  input.tax_rate_label = figures.tax_rate_label;
  input.tax_amount = figures.tax_amount;
  input.total = figures.total;
  input.currency = figures.currency;
  input.currency_symbol = figures.currency_symbol;
  input.notes = figures.notes;
  input.footer_text = kConfirmationOnly;
  return input;
}

}  // namespace tallyhall
