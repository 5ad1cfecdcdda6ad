/*
 * Builds the HTML fragments that printed sales documents are put together from, and gathers the
 * settings they depend on. pageStart opens the document up to and including the body tag, so a
 * caller appends its fragments after it and closes with kPageEnd. Stored text goes through
 * escapeHtml and image sources through safeImageSource before they enter the markup, so the
 * results are joined as they are and must not be escaped again. Nothing is kept between calls.
 */
#include "pos/document_parts.h"

#include "numeric/rounding.h"
#include "pos/html_text.h"
#include "store/settings_store.h"
#include "text/markup_text.h"
#include "text/money_text.h"

namespace tallyhall {

DocumentSettings readDocumentSettings(Ports& ports) {
  return DocumentSettings{receiptConfigFromJson(getReceiptConfig(ports)),
                          appSettingsFromJson(getAppSettings(ports)),
                          taxSettingsFromJson(getTaxSettings(ports))};
}

// The match is exact and case-sensitive, so "a4" falls through to A5 like an unknown id.
PaperKind sheetPaper(std::string_view formatId) {
  if (formatId == "thermal") return PaperKind::Thermal;
  return formatId == "A4" ? PaperKind::A4 : PaperKind::A5;
}

std::string pageStart(std::string_view title, PaperKind paper) {
  std::string style;
  // There is no default case: a paper kind added without its own case would leave the style empty
  // and print with the shared rules alone.
  switch (paper) {
    case PaperKind::Thermal:
      style =
          "@page{size:62mm auto;margin:3mm}"
          "body{width:62mm;margin:0;font-family:Arial,sans-serif;font-size:9pt;color:#000}";
      break;
    case PaperKind::A4:
      style =
          "@page{size:A4 portrait;margin:0}"
          "body{width:210mm;margin:0;padding:14mm 16mm;box-sizing:border-box;font-size:11pt;"
          "font-family:Arial,Helvetica,sans-serif;color:#000;line-height:1.35}";
      break;
    case PaperKind::A5:
      style =
          "@page{size:A5 portrait;margin:0}"
          "body{width:148mm;margin:0;padding:9mm 11mm;box-sizing:border-box;font-size:9.5pt;"
          "font-family:Arial,Helvetica,sans-serif;color:#000;line-height:1.35}";
      break;
  }
  // The shared classes serve the fragments below, such as "r" in signatureBlock and "svc" in
  // itemTitle. Their font sizes are percentages, so they follow the body size of the paper:
  // "small" directly in a 9pt roll body comes to 7.65pt.
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
         "</title><style>*{-webkit-print-color-adjust:exact;print-color-adjust:exact}" + style +
         "table{width:100%;border-collapse:collapse}td,th{padding:1px 2px;vertical-align:top}"
         ".r{text-align:right}.c{text-align:center}.b{font-weight:bold}"
         ".dash{border-top:1px dashed #000;margin:4px 0}.heavy{border-top:2px solid "
         "#000;margin:4px 0}"
         ".small{font-size:85%}.grey{color:#666}.svc{font-size:75%;border:1px solid #666;"
         "padding:0 2px;margin-left:3px}</style></head><body>";
}

std::string logoImage(const DocumentSettings& settings, PaperKind paper) {
  // The URL is optional, and this test is what allows it to be dereferenced below.
  if (!settings.receipt.show_logo || !settings.app.logo_url) return "";
  const std::optional<std::string> source = safeImageSource(*settings.app.logo_url);
  if (!source) return "";
  const char* limits = paper == PaperKind::Thermal ? "max-height:46px;max-width:50mm"
                                                   : "max-height:60px;max-width:60mm";
  return "<img class=\"logo\" src=\"" + *source + "\" alt=\"\" style=\"" + limits + "\">";
}

std::vector<std::string> shopLines(const ReceiptConfig& receipt, bool withGstin) {
  std::vector<std::string> lines;
  if (receipt.show_address && !receipt.address.empty())
    lines.push_back(escapeHtml(receipt.address));
  if (receipt.show_phone && !receipt.phone.empty()) {
    lines.push_back("Ph: " + escapeHtml(receipt.phone));
  }
  // Both the caller and the shop's own flag must ask for the GSTIN; either one alone leaves it
  // out.
  if (withGstin && receipt.show_gst && !receipt.gstin.empty()) {
    lines.push_back("GSTIN: " + escapeHtml(receipt.gstin));
  }
  return lines;
}

std::string signatureBlock(const ReceiptConfig& receipt, PaperKind paper) {
  if (!receipt.show_signature) return "";
  const char* limits = paper == PaperKind::Thermal ? "max-height:42px;max-width:60mm"
                                                   : "max-height:60px;max-width:60mm";
  // When no source is accepted, a 36px gap takes the image's place, so the rule and label still
  // have room above them.
  const std::optional<std::string> source = safeImageSource(receipt.signature_image);
  const std::string image = source
                                ? "<img src=\"" + *source + "\" alt=\"\" style=\"" + limits + "\">"
                                : "<div style=\"height:36px\"></div>";
  const std::string label =
      receipt.signature_label.empty() ? "Authorized Signature" : receipt.signature_label;
  return "<div class=\"signature r\">" + image +
         "<div style=\"border-top:1px solid #000;display:inline-block;min-width:40mm;"
         "text-align:center\">" +
         escapeHtml(label) + "</div></div>";
}

std::string itemTitle(const LineItem& line) {
  std::string out = escapeHtml(line.icon) + " " + escapeHtml(line.name);
  if (line.kind == "service") out += "<span class=\"svc\">SVC</span>";
  return out;
}

std::string money(std::string_view symbol, double amount) {
  // The symbol is escaped together with the digits, because it is stored text too.
  return escapeHtml(moneyText(symbol, amount));
}

double lineAmount(const LineItem& line) {
  // Rounding is done per line, after multiplying: 10.10 × 0.333 is 3.3633 and gives 3.36.
  return round2(line.price * line.quantity);
}

}  // namespace tallyhall
