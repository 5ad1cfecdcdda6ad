#include "admin/invoice_template.h"

#include "store/numbering.h"

namespace tallyhall {
namespace {

// Characters as a reader counts them (code points), not bytes: "₹" is one.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

LocalDateTime day(int year, int month, int dayOfMonth) {
  return {year, month, dayOfMonth, 0, 0, 0};
}

}  // namespace

InvoiceTemplatePreview previewInvoiceTemplate(const InvoiceConfig& config,
                                              const LocalDateTime& date) {
  const std::string& templateText = config.template_;
  InvoiceTemplatePreview result{formatInvoiceNumber(templateText, 1, date), {}};
  if (const std::size_t length = characters(result.preview); length > kGstInvoiceNumberMaxLength) {
    result.warnings.push_back("This gives numbers of " + std::to_string(length) +
                              " characters; a GST invoice number may have at most 16.");
  }
  // Two sales must never get the same number: the serial has to reach the number, and with
  // a daily counter so must the day and the month, which tell the days of one financial
  // year (April to March) apart.
  const LocalDateTime first = day(2025, 4, 1);
  if (formatInvoiceNumber(templateText, 1, first) == formatInvoiceNumber(templateText, 2, first)) {
    result.warnings.push_back(
        "This has no {SEQ} token, so every invoice would get the same number.");
  } else if (!config.continuous()) {
    const std::string once = formatInvoiceNumber(templateText, 1, first);
    if (once == formatInvoiceNumber(templateText, 1, day(2025, 4, 2)) ||
        once == formatInvoiceNumber(templateText, 1, day(2025, 5, 1))) {
      result.warnings.push_back(
          "With a daily reset the numbers repeat within the financial year unless the "
          "template has both {MM} and {DD}.");
    }
  }
  return result;
}

}  // namespace tallyhall
