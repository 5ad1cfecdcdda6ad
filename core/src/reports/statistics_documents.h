#pragma once

// The downloads of the statistics screen: for each view a PDF and a workbook. The documents
// always cover the whole view, never only what a search shows: the billing report the
// period's sales, the product report every item of the period, the ledger every customer of
// all time.
//
// In the PDFs the currency symbol and the item and customer texts are shown as written where
// a typesetter embeds real fonts; in the standard fonts they go through `pdfSafeText` ("₹" as
// "Rs.", other characters past Latin-1 as "?"). The workbooks keep every text as it is and
// every amount as a number.
// `generated` is the present date and time as the user's locale writes it.

#include <string>
#include <vector>

#include "files/generated_file.h"
#include "files/pdf_document.h"
#include "ports/ports.h"
#include "records/sales_records.h"
#include "reports/report_period.h"

namespace tallyhall {

// "billing-report-<period>.pdf" and ".xlsx".
GeneratedFile billingReportPdf(ReportPeriod period, const std::vector<Transaction>& periodSales,
                               const std::string& symbol, const std::string& generated,
                               const Clock& clock, const PdfSetting& setting = {});
GeneratedFile billingReportWorkbook(ReportPeriod period,
                                    const std::vector<Transaction>& periodSales,
                                    const Clock& clock);

// "product-report-<period>.pdf" and ".xlsx".
GeneratedFile productReportPdf(ReportPeriod period, const std::vector<Transaction>& periodSales,
                               const std::string& symbol, const std::string& generated,
                               const PdfSetting& setting = {});
GeneratedFile productReportWorkbook(ReportPeriod period,
                                    const std::vector<Transaction>& periodSales,
                                    const Clock& clock);

// The three PDFs' pages before they are written (for checks of their layout).
PdfDocument billingReportDocument(ReportPeriod period, const std::vector<Transaction>& periodSales,
                                  const std::string& symbol, const std::string& generated,
                                  const Clock& clock, const PdfSetting& setting = {});
PdfDocument productReportDocument(ReportPeriod period, const std::vector<Transaction>& periodSales,
                                  const std::string& symbol, const std::string& generated,
                                  const PdfSetting& setting = {});
PdfDocument customerLedgerDocument(const std::vector<Transaction>& sales, const std::string& symbol,
                                   const std::string& generated, const Clock& clock,
                                   const PdfSetting& setting = {});

// "customer-ledger-<today's UTC date>.pdf" and ".xlsx", over all sales.
GeneratedFile customerLedgerPdf(const std::vector<Transaction>& sales, const std::string& symbol,
                                const std::string& generated, const Clock& clock,
                                const PdfSetting& setting = {});
GeneratedFile customerLedgerWorkbook(const std::vector<Transaction>& sales, const Clock& clock);

}  // namespace tallyhall
