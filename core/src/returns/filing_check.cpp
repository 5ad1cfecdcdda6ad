/*
 * Looks through a period's invoices for what would hinder filing and collects a worded finding for
 * each problem. The numbers of the year are counted first, then the invoices are taken in order:
 * place of supply, buyer's GSTIN, number, lines and tax. All checks append to one list, so an
 * invoice can have several findings and they stay in invoice order.
 */
#include "returns/filing_check.h"

#include <unordered_map>

#include "gst/gstin.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

// The message for a long number spells out 16 itself, so the two must change together.
constexpr std::size_t kInvoiceNumberLimit = 16;

// Takes paise and gives rupees with two decimals: 12345 becomes "₹123.45".
std::string money(long long paise) {
  return "\xE2\x82\xB9" + formatFixed(fromPaise(paise), 2);
}

void checkLines(const GstInvoice& invoice, const ReturnShop& shop, std::vector<Finding>& out) {
  const std::size_t digits = shop.sixDigitHsn ? 6 : 4;
  for (const InvoiceLine& line : invoice.lines) {
    // Lines outside GST skip the rate check below as well as the code checks.
    if (line.supplyKind == "non_gst") continue;
    if (line.hsn.empty()) {
      out.push_back({FindingKind::MissingHsn, invoice.saleId, invoice.number,
                     "\"" + line.name +
                         "\" has no HSN/SAC code; the HSN summary needs one. Add it to the "
                         "item and edit the sale so the line carries it."});
    } else if (line.hsn.size() < digits) {
      // Reached only when there is a code, so a line is reported as missing or as short, never
      // both. With sixDigitHsn set, "8517" has 4 characters against 6 and is reported; without it
      // the same code passes.
      out.push_back({FindingKind::ShortHsn, invoice.saleId, invoice.number,
                     "\"" + line.name + "\" has HSN/SAC " + line.hsn +
                         "; the shop's turnover "
                         "asks for at least " +
                         std::to_string(digits) +
                         " digits. Give the item its longer code and edit the sale."});
    }
    // The rate must equal a listed one exactly. Zero passes even when no item carries it.
    if (!shop.rates.contains(line.tax.rate) && line.tax.rate != 0) {
      out.push_back({FindingKind::RateOutsideList, invoice.saleId, invoice.number,
                     "\"" + line.name + "\" was taxed at " + formatNumber(line.tax.rate) +
                         "%, a rate no item and not the tax settings carry. Check the rate "
                         "and edit the sale if it was wrong."});
    }
  }
}

void checkTax(const GstInvoice& invoice, const ReturnShop& shop, std::vector<Finding>& out) {
  for (const RateTax& charged : invoice.rates) {
    RateTax expected =
        taxAtRate(charged.rate, charged.taxable, shop.stateCode, invoice.placeOfSupply);
    // The comparison covers IGST, CGST and SGST only, so expected UTGST has to be counted under
    // SGST to be matched against what was charged.
    expected.sgst += expected.utgst;
    // Equality is to the paisa, with no tolerance: where 900 paise of CGST is expected, 901
    // charged is a finding. Cess is not compared.
    if (charged.igst == expected.igst && charged.cgst == expected.cgst &&
        charged.sgst == expected.sgst) {
      continue;
    }
    out.push_back({FindingKind::TaxMismatch, invoice.saleId, invoice.number,
                   "At " + formatNumber(charged.rate) + "% on " + money(charged.taxable) +
                       " the sale charged " + money(charged.tax() - charged.cess) + " (IGST " +
                       money(charged.igst) + ", CGST " + money(charged.cgst) + ", SGST " +
                       money(charged.sgst) + "), where " + money(expected.tax() - expected.cess) +
                       " is due (IGST " + money(expected.igst) + ", CGST " + money(expected.cgst) +
                       ", SGST " + money(expected.sgst) +
                       "). Edit the sale so its tax is worked out again."});
  }
}

}  // namespace

std::string_view findingKindLabel(FindingKind kind) {
  switch (kind) {
    case FindingKind::MissingHsn:
      return "No HSN/SAC";
    case FindingKind::ShortHsn:
      return "HSN/SAC too short";
    case FindingKind::InvalidGstin:
      return "Invalid GSTIN";
    case FindingKind::LongInvoiceNumber:
      return "Invoice number too long";
    case FindingKind::RepeatedInvoiceNumber:
      return "Invoice number repeated";
    case FindingKind::NoPlaceOfSupply:
      return "No place of supply";
    case FindingKind::RateOutsideList:
      return "Rate not in the shop's list";
    case FindingKind::TaxMismatch:
      return "Tax does not match";
  }
  // The switch has no default, so a compiler can warn when a new kind lacks a label; this line
  // serves values outside the enum.
  return "";
}

std::vector<Finding> filingCheck(const std::vector<GstInvoice>& periodInvoices,
                                 const std::vector<std::string>& yearNumbers,
                                 const ReturnShop& shop) {
  // The keys are views into the caller's strings, not copies, so yearNumbers must stay unchanged
  // while the map is in use.
  std::unordered_map<std::string_view, int> uses;
  for (const std::string& number : yearNumbers) ++uses[number];

  std::vector<Finding> out;
  for (const GstInvoice& invoice : periodInvoices) {
    if (invoice.placeOfSupply.empty()) {
      out.push_back({FindingKind::NoPlaceOfSupply, invoice.saleId, invoice.number,
                     "The sale was stored without a place of supply or tax by head, so no "
                     "section of the return carries it. Edit and save it again to bill it "
                     "under GST."});
      // The later checks are skipped: without a place of supply there is nothing to work out the
      // expected tax from.
      continue;
    }
    if (invoice.registeredBuyer()) {
      const GstinCheck check = checkGstin(invoice.buyerGstin);
      if (!check.ok()) {
        out.push_back({FindingKind::InvalidGstin, invoice.saleId, invoice.number,
                       "The buyer's GSTIN " + invoice.buyerGstin +
                           " is not valid: " + check.refusal + " Correct it on the sale."});
      }
    }
    // A number of exactly 16 passes; 17 is reported.
    if (invoice.number.size() > kInvoiceNumberLimit) {
      out.push_back({FindingKind::LongInvoiceNumber, invoice.saleId, invoice.number,
                     "The invoice number has " + std::to_string(invoice.number.size()) +
                         " characters; the return takes at most 16. Change the numbering "
                         "format in the settings for the sales to come."});
    }
    // The invoice's own entry in yearNumbers counts as one, so two or more means another use. A
    // number absent from the list counts as zero and raises nothing.
    if (uses[invoice.number] > 1) {
      out.push_back({FindingKind::RepeatedInvoiceNumber, invoice.saleId, invoice.number,
                     "Another sale of the same financial year has the number " + invoice.number +
                         "; each invoice needs its own. Renumber one of them."});
    }
    checkLines(invoice, shop, out);
    checkTax(invoice, shop, out);
  }
  return out;
}

}  // namespace tallyhall
