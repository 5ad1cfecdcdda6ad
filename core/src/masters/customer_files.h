#pragma once

// The customer directory as CSV and PDF files, in two depths: `basic` (phone, name, address)
// and `full` (the totals and one line per invoice). The rows given are the ones to write,
// already narrowed by the screen's search.

#include <string>
#include <string_view>
#include <vector>

#include "files/generated_file.h"
#include "files/pdf_document.h"
#include "masters/customer_rows.h"
#include "ports/ports.h"

namespace tallyhall {

enum class CustomerDetail { Basic, Full };

GeneratedFile customersCsvFile(const std::vector<CustomerRow>& rows, const Json& transactions,
                               CustomerDetail detail, const Clock& clock);

// The directory's pages before they are written (for checks of their layout).
PdfDocument customersPdfDocument(const std::vector<CustomerRow>& rows, const Json& transactions,
                                 CustomerDetail detail, std::string_view symbol,
                                 std::string_view generatedAt, const Clock& clock,
                                 const PdfSetting& setting = {});

// `symbol` is the currency symbol as stored, `generatedAt` the present moment as the user's
// locale writes it.
GeneratedFile customersPdfFile(const std::vector<CustomerRow>& rows, const Json& transactions,
                               CustomerDetail detail, std::string_view symbol,
                               std::string_view generatedAt, const Clock& clock,
                               const PdfSetting& setting = {});

}  // namespace tallyhall
