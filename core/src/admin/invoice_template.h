#pragma once

// The preview of an invoice-number template as the owner types it, with what is wrong with
// it for a GST invoice: the number may have at most 16 characters and must be unique within
// a financial year. The template is still saved as typed; these are warnings, not refusals.

#include <string>
#include <vector>

#include "records/moments.h"
#include "records/settings_records.h"

namespace tallyhall {

inline constexpr std::size_t kGstInvoiceNumberMaxLength = 16;

struct InvoiceTemplatePreview {
  std::string preview;  // the first number of `date` (serial 1)
  std::vector<std::string> warnings;
};

InvoiceTemplatePreview previewInvoiceTemplate(const InvoiceConfig& config,
                                              const LocalDateTime& date);

}  // namespace tallyhall
