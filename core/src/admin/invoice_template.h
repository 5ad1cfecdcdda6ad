#pragma once

// The preview of an invoice-number template as the owner types it, with what is wrong with
// it for a GST invoice. A number may have at most 16 characters, only letters, digits, "-"
// and "/": a template that can give any other is refused when saved. Repeating numbers
// within a financial year is warned of. Books whose stored template breaks the rule keep it
// (their numbers so far follow it); the sales screen reminds them once a day.

#include <optional>
#include <string>
#include <vector>

#include "ports/ports.h"
#include "records/moments.h"
#include "records/settings_records.h"

namespace tallyhall {

inline constexpr std::size_t kGstInvoiceNumberMaxLength = 16;

struct InvoiceTemplatePreview {
  std::string preview;  // the first number of `date` (serial 1)
  std::vector<std::string> warnings;
  std::string refusal;  // why a save of this template is refused; empty when it is not
};

InvoiceTemplatePreview previewInvoiceTemplate(const InvoiceConfig& config,
                                              const LocalDateTime& date);

// Why numbers of this template would not do on a GST invoice, or nothing. The serial is
// counted at its padded width: a {SEQ:4} series passing 9999 within one day or year is
// beyond what a shop's counter reaches.
std::optional<std::string> invoiceTemplateRefusal(const std::string& templateText);

// The reminder the sales screen shows when the stored template breaks the rule and it has
// not been shown today; showing it is noted for the day.
std::optional<std::string> numberingReminderOfToday(Ports& ports);

}  // namespace tallyhall
