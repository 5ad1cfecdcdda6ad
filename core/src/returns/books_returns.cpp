#include "returns/books_returns.h"

#include "accounting/books_store.h"
#include "pos/stored_sales.h"
#include "records/settings_records.h"
#include "store/catalogue_store.h"
#include "store/settings_store.h"

namespace tallyhall {
namespace {

ReturnShop returnShop(Ports& ports) {
  const ReceiptConfig receipt = receiptConfigFromJson(getReceiptConfig(ports));
  ReturnShop shop;
  shop.gstin = receipt.gstin;
  shop.registration = receipt.registration.kind;
  shop.stateCode = receipt.registration.state_code;
  shop.sixDigitHsn = receipt.registration.turnover_above_5cr;
  shop.rates.insert(taxSettingsFromJson(getTaxSettings(ports)).rate);
  for (const Catalogue which : {Catalogue::Products, Catalogue::Services}) {
    const SharedJson items = sharedCatalogue(ports, which);
    for (const Json& item : *items) {
      const auto rate = item.find("tax_rate");
      if (rate != item.end() && rate->is_number()) shop.rates.insert(rate->get<double>());
    }
  }
  return shop;
}

long long dayNumber(const CalendarDate& date) {
  return daysFromCivil(date.year, date.month, date.day);
}

}  // namespace

GstReturns gstReturnsFromBooks(Ports& ports, const ReturnPeriod& period) {
  GstReturns out;
  out.shop = returnShop(ports);
  const CalendarDate yearStart = financialYearStart({period.year, period.firstMonth(), 1});
  const long long firstDay = dayNumber(yearStart);
  const long long lastDay = dayNumber({yearStart.year + 1, 3, 31});

  std::vector<GstInvoice> inPeriod;
  std::vector<GstCreditNote> notes;
  std::vector<std::string> yearNumbers;
  const SharedSales sales = storedSales(ports);
  for (const Transaction& sale : *sales) {
    // A credit note belongs to its own day's period, whatever the invoice's year.
    for (GstCreditNote& note : gstCreditNotesOf(sale, ports.clock)) {
      if (tallyhall::inPeriod(period, note.date)) notes.push_back(std::move(note));
    }
    const CalendarDate date = invoiceDate(sale, ports.clock);
    const long long day = dayNumber(date);
    if (day < firstDay || day > lastDay) continue;
    yearNumbers.push_back(sale.invoice_number);
    if (tallyhall::inPeriod(period, date)) inPeriod.push_back(gstInvoiceOf(sale, ports.clock));
  }
  out.invoices = static_cast<long long>(inPeriod.size());
  out.gstr1 = gstr1(inPeriod, out.shop, period, notes);
  out.gstr3b = gstr3b(out.gstr1, *readBooks(ports));
  out.findings = filingCheck(inPeriod, yearNumbers, out.shop);
  return out;
}

}  // namespace tallyhall
