#include "admin/invoice_template.h"

#include "store/numbering.h"
#include "store/settings_store.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// The day the numbering reminder was last shown, "YYYYMMDD".
constexpr std::string_view kReminderDayKey = "tl_pos_numbering_reminder_day";

// Characters as a reader counts them (code points), not bytes: "₹" is one.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool allowedInNumber(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '/';
}

LocalDateTime day(int year, int month, int dayOfMonth) {
  return {year, month, dayOfMonth, 0, 0, 0};
}

}  // namespace

std::optional<std::string> invoiceTemplateRefusal(const std::string& templateText) {
  if (templateText.find_first_not_of(" \t") == std::string::npos) {
    return "Type a format, such as " + std::string(kDefaultInvoiceTemplate) + ".";
  }
  // Every token has a fixed width, so one date stands for all.
  const std::string number = formatInvoiceNumber(templateText, 1, day(2025, 4, 1));
  if (const std::size_t brace = number.find('{'); brace != std::string::npos) {
    const std::size_t end = number.find('}', brace);
    const std::string token =
        number.substr(brace, end == std::string::npos ? std::string::npos : end - brace + 1);
    return token + " is not a token; use {YYYY}, {YY}, {FY}, {MM}, {DD}, {SEQ} or {SEQ:n}.";
  }
  for (std::size_t at = 0; at < number.size(); ++at) {
    if (allowedInNumber(number[at])) continue;
    // The whole character, however many bytes it takes.
    std::size_t end = at + 1;
    while (end < number.size() && (static_cast<unsigned char>(number[end]) & 0xC0) == 0x80) ++end;
    const std::string shown =
        number[at] == ' ' ? std::string("a space") : "\"" + number.substr(at, end - at) + "\"";
    return "A GST invoice number holds only letters, digits, \"-\" and \"/\"; this format has " +
           shown + ".";
  }
  if (const std::size_t length = characters(number); length > kGstInvoiceNumberMaxLength) {
    return "This gives numbers of " + std::to_string(length) +
           " characters; a GST invoice number may have at most 16.";
  }
  return std::nullopt;
}

InvoiceTemplatePreview previewInvoiceTemplate(const InvoiceConfig& config,
                                              const LocalDateTime& date) {
  const std::string& templateText = config.template_;
  InvoiceTemplatePreview result{formatInvoiceNumber(templateText, 1, date), {}, {}};
  if (std::optional<std::string> refusal = invoiceTemplateRefusal(templateText)) {
    result.refusal = *refusal;
  }
  // Two sales must never get the same number: the serial has to reach the number, and with
  // a daily counter so must the day and the month, which tell the days of one financial
  // year (April to March) apart.
  const LocalDateTime first = day(2025, 4, 1);
  if (formatInvoiceNumber(templateText, 1, first) == formatInvoiceNumber(templateText, 2, first)) {
    result.warnings.push_back(
        "This has no {SEQ} token, so every invoice would get the same number.");
  } else if (config.daily()) {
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

std::optional<std::string> numberingReminderOfToday(Ports& ports) {
  const InvoiceConfig config = invoiceConfigFromJson(getInvoiceConfig(ports));
  const std::optional<std::string> refusal = invoiceTemplateRefusal(config.template_);
  if (!refusal) return std::nullopt;
  const std::string today = compactDate(localDateTime(ports.clock, ports.clock.nowMs()));
  if (secureGet(ports, StoreCopy::Main, kReminderDayKey) == today) return std::nullopt;
  // A reminder whose day could not be noted comes again; that is no loss.
  (void)secureSet(ports, StoreCopy::Main, kReminderDayKey, today);
  return "Invoice numbers: " + *refusal +
         " Change the format under Admin › Receipt › Invoice Numbering.";
}

}  // namespace tallyhall
