/*
 * Builds the printable HTML of a delivery note, which lists items and quantities without prices.
 * buildDeliveryNote makes the challan number, picks the paper from the format id and hands both to
 * one of two builders: a narrow receipt for thermal paper, or a sheet with places for two
 * signatures. Each builder appends to one string from top to bottom, so the order of the
 * statements is the order on paper.
 */
#include "pos/delivery_note.h"

#include "numeric/number_text.h"
#include "pos/display_text.h"
#include "pos/thermal_rows.h"
#include "text/markup_text.h"
#include "text/money_text.h"

namespace tallyhall {
namespace {

constexpr char kGreen[] = "#0a7d3a";

// An absent and an empty date both give a dash, written as its UTF-8 bytes. The result is not
// escaped yet; the callers do that.
std::string deliveryDate(const Transaction& sale) {
  return sale.delivery_date && !sale.delivery_date->empty() ? deliveryDateText(*sale.delivery_date)
                                                            : "\xE2\x80\x94";
}

std::string thermalNote(const Transaction& sale, const DocumentSettings& settings,
                        const std::string& challan) {
  // pageStart opens the page and kPageEnd closes it at the return, so everything printed has to be
  // appended between the two.
  std::string html = pageStart("Delivery Note " + challan, PaperKind::Thermal);
  html += thermalHead(settings, "", false,
                      std::string("<div class=\"b\" style=\"display:inline-block;color:#fff;"
                                  "background:") +
                          kGreen + ";padding:1px 6px;margin-top:3px\">DELIVERY NOTE</div>");
  // Sale texts are escaped before thermalRow gets them, and a new row needs the same. These four
  // rows are printed for every sale, while the customer rows below appear only when there is
  // something to show.
  std::vector<std::string> rows{
      thermalRow("Challan#", escapeHtml(challan), false, true),
      thermalRow("Order#", escapeHtml(sale.invoice_number)),
      thermalRow("Date", escapeHtml(sale.date)),
      thermalRow("Delivery Date", escapeHtml(deliveryDate(sale)), true),
  };
  if (const std::string name = customerNameText(sale.customer); !name.empty()) {
    rows.push_back(thermalRow("Deliver To", escapeHtml(name), false, true));
  }
  if (!sale.customer.phone.empty())
    rows.push_back(thermalRow("Phone", escapeHtml(sale.customer.phone)));
  if (!sale.customer.address.empty()) {
    rows.push_back(thermalRow("Address", escapeHtml(sale.customer.address)));
  }
  html += "<div class=\"heavy\"></div>" + thermalTable(rows) + "<div class=\"dash\"></div>";
  html += "<table><tr><th style=\"text-align:left\">Item</th><th class=\"r\">Qty</th></tr>";
  // The description goes inside the item's own cell, so the quantity stays level with the item and
  // no extra row is needed.
  for (const LineItem& line : sale.items) {
    html += "<tr><td>" + escapeHtml(line.icon) + " " + escapeHtml(line.name);
    if (!line.description.empty()) {
      html += "<div class=\"small grey\">" + escapeHtml(line.description) + "</div>";
    }
    html += "</td><td class=\"r\">" + quantityText(line.quantity) + "</td></tr>";
  }
  // The total is the sale's stored figure, not a sum of the lines above, so it agrees with them
  // only if whoever changes the lines updates it. In the text below, the space after the dash
  // bytes also ends the last hex escape; a letter from a to f directly after it would be read as
  // part of the escape.
  html += "</table><div class=\"dash\"></div>" +
          thermalTable({thermalRow("Total Qty", formatNumber(sale.total_qty), true)}) +
          "<div class=\"dash\"></div><div class=\"c grey\" style=\"font-style:italic\">"
          "Delivery challan \xE2\x80\x94 not a tax invoice.</div>"
          "<div style=\"margin-top:24px;border-top:1px solid #000;text-align:center\">"
          "Received in good condition (sign)</div>";
  // The dashed rule belongs to the footer, so both are left out together when the footer is empty.
  if (!settings.receipt.footer.empty()) {
    html += "<div class=\"dash\"></div><div class=\"c\">" + escapeHtml(settings.receipt.footer) +
            "</div>";
  }
  return html + std::string(kPageEnd);
}

// The heading is one table row made of two pieces: the left one holds the logo and shop details,
// the right one the challan details. They are built apart and joined afterwards.
std::string sheetChallan(const Transaction& sale, const DocumentSettings& settings,
                         const std::string& challan, PaperKind paper) {
  std::string html = pageStart("Delivery Challan " + challan, paper);
  std::string left;
  // The logo's cell asks for 1% of the width, so it shrinks to the image and leaves the rest to
  // the shop name. Without a logo there is no cell, and the name starts at the margin.
  if (std::string logo = logoImage(settings, paper); !logo.empty()) {
    left += "<td style=\"width:1%;padding-right:8px\">" + logo + "</td>";
  }
  left += "<td><div class=\"b\" style=\"font-size:160%\">" +
          escapeHtml(settings.receipt.shop_name) + "</div>";
  for (const std::string& line : shopLines(settings.receipt, false)) {
    left += "<div class=\"small\">" + line + "</div>";
  }
  left += "</td>";
  // Begins with a std::string because two plain character arrays cannot be joined with a plus
  // sign.
  const std::string right =
      std::string("<td class=\"r\"><div class=\"b\" style=\"font-size:150%;color:") + kGreen +
      "\">DELIVERY CHALLAN</div><div># " + escapeHtml(challan) +
      "</div><div>Order: " + escapeHtml(sale.invoice_number) +
      "</div><div>Issued: " + escapeHtml(sale.date) +
      "</div><div class=\"b\" style=\"display:inline-block;color:#fff;background:" + kGreen +
      ";padding:2px 8px;margin-top:4px\">Delivery: " + escapeHtml(deliveryDate(sale)) +
      "</div></td>";
  html += "<table><tr>" + left + right + "</tr></table><div class=\"heavy\"></div>";

  // Unlike the thermal note, which drops the row, the sheet prints a dash when the customer has no
  // name.
  html += "<div style=\"margin:6px 0\"><div class=\"b\">Deliver To</div><div>" +
          (customerNameText(sale.customer).empty() ? std::string("\xE2\x80\x94")
                                                   : escapeHtml(customerNameText(sale.customer))) +
          "</div>";
  if (!sale.customer.phone.empty())
    html += "<div>Ph: " + escapeHtml(sale.customer.phone) + "</div>";
  if (!sale.customer.address.empty())
    html += "<div>" + escapeHtml(sale.customer.address) + "</div>";
  html += "</div>";

  html +=
      "<table class=\"items\"><tr style=\"border-bottom:1px solid #000\"><th>#</th>"
      "<th style=\"text-align:left\">Item</th><th style=\"text-align:left\">SKU</th>"
      "<th class=\"r\">Qty</th></tr>";
  int position = 0;
  // The position is raised before it is printed, so the first line is number 1.
  for (const LineItem& line : sale.items) {
    html += "<tr style=\"border-bottom:1px solid #ddd\"><td>" + std::to_string(++position) +
            "</td><td>" + escapeHtml(line.icon) + " " + escapeHtml(line.name);
    if (!line.description.empty()) {
      html += "<div class=\"small grey\">" + escapeHtml(line.description) + "</div>";
    }
    // A dash fills the cell of an item without an SKU, so the column is never blank.
    html += "</td><td style=\"font-family:monospace\">" +
            (line.sku.empty() ? std::string("\xE2\x80\x94") : escapeHtml(line.sku)) +
            "</td><td class=\"r b\">" + quantityText(line.quantity) + "</td></tr>";
  }
  html += "</table><div class=\"r b\" style=\"margin-top:6px\">Total Quantity: " +
          formatNumber(sale.total_qty) + "</div>";
  // Only the sheet prints the sale's notes; the thermal note leaves them out.
  if (sale.notes && !sale.notes->empty()) {
    html += "<div style=\"background:#fff8e1;padding:4px 6px;margin-top:6px\">Note: " +
            escapeHtml(*sale.notes) + "</div>";
  }
  // The right-hand box needs the automatic left margin to reach the edge: the cell's right
  // alignment moves text, not a block of fixed width.
  html +=
      "<table style=\"margin-top:30px\"><tr>"
      "<td><div style=\"border-top:1px solid #000;width:50mm;text-align:center\">Delivered By"
      "</div></td><td class=\"r\"><div style=\"border-top:1px solid #000;width:60mm;"
      "text-align:center;margin-left:auto\">Received in Good Condition</div></td></tr></table>";
  html += "<div class=\"small grey\" style=\"margin-top:10px\">" +
          escapeHtml(settings.receipt.footer) +
          " \xC2\xB7 This is a delivery challan, not a tax invoice.</div>";
  return html + std::string(kPageEnd);
}

}  // namespace

// The challan number is derived from the invoice number, 1042 giving DC-1042, so printing the same
// sale again repeats it and no counter is kept. Any paper other than thermal gets the sheet, which
// also receives the paper kind for its page and logo.
std::string buildDeliveryNote(const Transaction& sale, std::string_view formatId,
                              const DocumentSettings& settings) {
  const std::string challan = "DC-" + sale.invoice_number;
  const PaperKind paper = sheetPaper(formatId);
  return paper == PaperKind::Thermal ? thermalNote(sale, settings, challan)
                                     : sheetChallan(sale, settings, challan, paper);
}

}  // namespace tallyhall
