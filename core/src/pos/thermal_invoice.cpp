/*
 * Builds the invoice as one HTML string from top to bottom: head, sale details, items, totals,
 * amount in words, payment, then the note, signature and footer where there are any. Label-value
 * rows are first gathered in a list and then wrapped by thermalTable, so the order of the
 * push_back calls is the order on paper. The row helpers take HTML, so names, notes and other free
 * text of the sale pass through escapeHtml here. When gstParticulars gives a result it changes the
 * title, the details and the tax lines.
 */
#include "pos/thermal_invoice.h"

#include "numeric/number_text.h"
#include "pos/amount_in_words.h"
#include "pos/display_text.h"
#include "pos/dues.h"
#include "pos/gst_particulars.h"
#include "pos/thermal_rows.h"
#include "text/markup_text.h"

namespace tallyhall {

std::string buildThermalInvoice(const Transaction& sale, const DocumentSettings& settings) {
  const std::optional<GstParticulars> gst = gstParticulars(sale, settings.receipt);
  // A copy, because the GST title replaces the shop's own header and the caller's settings are
  // const. show_gst is only ever switched on here: a shop that already shows its GSTIN keeps it
  // whatever the particulars say. `receipt` below refers into this copy.
  DocumentSettings shown = settings;
  if (gst) {
    shown.receipt.header = gst->title;
    shown.receipt.show_gst = shown.receipt.show_gst || gst->shopGstin;
  }
  const ReceiptConfig& receipt = shown.receipt;
  const std::string& symbol = sale.currency_symbol;
  std::string html = pageStart(receipt.header, PaperKind::Thermal);
  const std::string legend = gst && !gst->legend.empty()
                                 ? "<div class=\"small b\">" + escapeHtml(gst->legend) + "</div>"
                                 : std::string();
  html += thermalHead(shown, escapeHtml(receipt.header), true, legend);

  std::vector<std::string> rows{
      thermalRow("Invoice#", escapeHtml(sale.invoice_number), false, true),
      thermalRow("Date", escapeHtml(sale.date)),
      thermalRow("Time", escapeHtml(sale.time)),
  };
  if (sale.delivery_date && !sale.delivery_date->empty()) {
    rows.push_back(
        thermalRow("Delivery", escapeHtml(deliveryDateText(*sale.delivery_date)), false, true));
  }
  if (const std::string name = customerNameText(sale.customer); !name.empty()) {
    rows.push_back(thermalRow("Customer", escapeHtml(name), false, true));
  }
  if (!sale.customer.phone.empty())
    rows.push_back(thermalRow("Phone", escapeHtml(sale.customer.phone)));
  if (!sale.customer.address.empty()) {
    rows.push_back(thermalRow("Address", escapeHtml(sale.customer.address)));
  }
  if (gst && !gst->buyerGstin.empty()) {
    rows.push_back(thermalRow("GSTIN", escapeHtml(gst->buyerGstin), false, true));
  }
  if (gst && !gst->placeOfSupply.empty()) {
    rows.push_back(thermalRow("Place of supply", escapeHtml(gst->placeOfSupply)));
  }
  if (gst && gst->reverseCharge) rows.push_back(thermalRow("Reverse charge", "No"));
  html += "<div class=\"heavy\"></div>" + thermalTable(rows);
  html += "<div class=\"dash\"></div>" + thermalItems(sale.items, symbol, gst && gst->hsnOnRoll);

  // The stored subtotal already has the discount taken off, so it is added back for the first row:
  // 90 stored with a discount of 10 prints 100, then -10.
  std::vector<std::string> totals{
      thermalRow("Subtotal", money(symbol, sale.subtotal + sale.discount()))};
  if (sale.discount() > 0) {
    std::string label = "Discount";
    if (sale.discount_reason && !sale.discount_reason->empty()) {
      label += " (" + escapeHtml(*sale.discount_reason) + ")";
    }
    totals.push_back(thermalRow(label, "-" + money(symbol, sale.discount())));
  }
  // Particulars bring their own tax lines and replace the single tax row, even when tax_enabled is
  // set. Round off depends on the value being present, not on its size, so a stored 0 still
  // prints.
  if (gst) {
    for (const auto& [label, amount] : gst->taxLines) {
      totals.push_back(thermalRow(escapeHtml(label), money(symbol, amount)));
    }
    if (sale.round_off) totals.push_back(thermalRow("Round off", money(symbol, *sale.round_off)));
  } else if (sale.tax_enabled) {
    totals.push_back(
        thermalRow("Tax (" + formatNumber(sale.tax_rate) + "%)", money(symbol, sale.tax_amount)));
  }
  totals.push_back(thermalRow("TOTAL", money(symbol, sale.total), true));
  html += "<div class=\"dash\"></div>" + thermalTable(totals) + "<div class=\"heavy\"></div>";

  html += "<div class=\"dash\"></div><div class=\"c\" style=\"font-style:italic\">In Words: " +
          escapeHtml(amountInWords(sale.total, currencyWord(sale.currency))) + "</div>";

  html += "<div class=\"dash\"></div>";
  if (sale.showsUnpaid()) {
    html +=
        "<div class=\"c b\" style=\"color:#b00;border:1px solid #b00;padding:2px;margin:3px 0\">"
        "PAY LATER \xC2\xB7 UNPAID</div>";
  }
  std::vector<std::string> paid;
  for (const PaymentRow& row : paymentRows(sale)) {
    paid.push_back(thermalRow(escapeHtml(row.label), money(symbol, row.amount)));
  }
  const double received = receivedInAll(sale);
  // With money still owed, the bold row is the balance due and the payment mode is not named. A
  // balance of zero or less takes the other branch, where the mode joins the label, as in
  // "Received (Cash)", unless the sale counts as unpaid.
  if (sale.balance > 0) {
    paid.push_back(thermalRow("Received", money(symbol, received)));
    paid.push_back(thermalRow("Balance due", money(symbol, sale.balance), true));
  } else {
    const std::string label = sale.isUnpaid() ? std::string("Received")
                                              : "Received (" + escapeHtml(sale.payment_mode) + ")";
    paid.push_back(thermalRow(label, money(symbol, received)));
    paid.push_back(thermalRow("Balance", money(symbol, sale.balance), true));
  }
  html += thermalTable(paid);
  if (sale.notes && !sale.notes->empty()) {
    html += "<div class=\"dash\"></div><div>Note: " + escapeHtml(*sale.notes) + "</div>";
  }
  // The block is built before its dashed rule is added, so a shop without a signature gets no
  // stray line.
  if (std::string signature = signatureBlock(receipt, PaperKind::Thermal); !signature.empty()) {
    html += "<div class=\"dash\"></div>" + signature;
  }
  if (!receipt.footer.empty()) {
    html += "<div class=\"dash\"></div><div class=\"c\">" + escapeHtml(receipt.footer) + "</div>";
  }
  return html + std::string(kPageEnd);
}

}  // namespace tallyhall
