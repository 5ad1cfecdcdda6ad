#pragma once

// The pieces every printed document shares: the page with its paper rules, the shop's logo
// and lines, the signature, and the item name cell. Each returns finished HTML with every
// stored text escaped.

#include <string>
#include <string_view>
#include <vector>

#include "ports/ports.h"
#include "records/sales_records.h"
#include "records/settings_records.h"

namespace tallyhall {

// What the documents read from the settings at the moment of printing.
struct DocumentSettings {
  ReceiptConfig receipt;
  AppSettings app;
  TaxSettings tax;
};

// The settings as stored now: a reprint shows today's shop identity.
DocumentSettings readDocumentSettings(Ports& ports);

enum class PaperKind { Thermal, A5, A4 };

// "thermal" and "A4" are themselves; any other id on a sheet is A5.
PaperKind sheetPaper(std::string_view formatId);

// "<!DOCTYPE html>...<body>" with the page rule and body style of the paper; `title` is
// escaped here.
std::string pageStart(std::string_view title, PaperKind paper);
inline constexpr std::string_view kPageEnd = "</body></html>";

// The logo <img> when it is to be shown and its source is accepted, else "".
std::string logoImage(const DocumentSettings& settings, PaperKind paper);

// The address, "Ph: " phone and (when asked) "GSTIN: " lines, each only when its flag is on
// and its text non-empty; escaped.
std::vector<std::string> shopLines(const ReceiptConfig& receipt, bool withGstin);

// The signature image (or an empty space) over a rule with the signature label, or "" when
// the signature is switched off.
std::string signatureBlock(const ReceiptConfig& receipt, PaperKind paper);

// Icon, a space, the name and the "SVC" tag of a service line; escaped.
std::string itemTitle(const LineItem& line);

// Escaped money: symbol directly before the amount with 2 decimals.
std::string money(std::string_view symbol, double amount);

double lineAmount(const LineItem& line);

}  // namespace tallyhall
