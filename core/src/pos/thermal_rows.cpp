/*
 * Assembles the HTML pieces of the roll documents: single rows, the table round them, the head and
 * the items table. Text handed in as a label, value, header or extra goes in unchanged, while the
 * shop name, SKU and HSN/SAC are escaped here.
 */
#include "pos/thermal_rows.h"

#include "text/markup_text.h"
#include "text/money_text.h"

namespace tallyhall {

// `bold` sets the class on the whole row, `boldValue` only on the right-hand cell, so a label can
// stay light beside a strong value.
std::string thermalRow(std::string_view label, std::string_view value, bool bold, bool boldValue) {
  const std::string cls = bold ? " class=\"b\"" : "";
  return "<tr" + cls + "><td>" + std::string(label) + "</td><td class=\"r" +
         (boldValue ? " b" : "") + "\">" + std::string(value) + "</td></tr>";
}

std::string thermalTable(const std::vector<std::string>& rows) {
  std::string out = "<table>";
  for (const std::string& row : rows) out += row;
  return out + "</table>";
}

// The caller escapes `header`; escaping it here again would print an ampersand as its entity. An
// empty logo or header leaves out its whole element, so no blank line remains.
std::string thermalHead(const DocumentSettings& settings, std::string_view header, bool withGstin,
                        std::string_view extra) {
  std::string out = "<div class=\"c\">";
  if (std::string logo = logoImage(settings, PaperKind::Thermal); !logo.empty()) {
    out += "<div>" + logo + "</div>";
  }
  if (!header.empty()) {
    out +=
        "<div class=\"small\" style=\"font-variant:small-caps\">" + std::string(header) + "</div>";
  }
  out += "<div class=\"b\" style=\"font-size:120%\">" + escapeHtml(settings.receipt.shop_name) +
         "</div>";
  for (const std::string& line : shopLines(settings.receipt, withGstin)) {
    out += "<div class=\"small\">" + line + "</div>";
  }
  return out + std::string(extra) + "</div>";
}

std::string thermalItems(const std::vector<LineItem>& items, std::string_view symbol,
                         bool withHsn) {
  std::string out =
      "<table><tr><th style=\"text-align:left\">Item</th><th class=\"c\">Qty</th>"
      "<th class=\"r\">Price</th><th class=\"r\">Amt</th></tr>";
  for (const LineItem& line : items) {
    out += "<tr><td>" + itemTitle(line);
    if (!line.sku.empty())
      out += "<div class=\"small grey\">SKU: " + escapeHtml(line.sku) + "</div>";
    // The code is optional and may also be stored as empty text; both cases leave the line out.
    if (withHsn && line.gst.hsn && !line.gst.hsn->empty()) {
      out += "<div class=\"small grey\">HSN/SAC: " + escapeHtml(*line.gst.hsn) + "</div>";
    }
    out += "</td><td class=\"c\">" + quantityText(line.quantity) + "</td><td class=\"r\">" +
           money(symbol, line.price) + "</td><td class=\"r\">" + money(symbol, lineAmount(line)) +
           "</td></tr>";
  }
  return out + "</table>";
}

}  // namespace tallyhall
