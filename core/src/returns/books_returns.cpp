/*
 * Gathers what the GST returns of one period need from the stored books and hands it to the
 * calculations. The shop's details come first, then the invoices and credit notes dated in the
 * period and the invoice numbers used in the financial year. From these gstr1 is worked out,
 * gstr3b takes that result with the ledgers' net credits, and filingCheck looks over the same
 * invoices.
 */
#include "returns/books_returns.h"

#include <cstdio>

#include "accounting/books_store.h"
#include "accounting/kept_totals.h"
#include "pos/stored_sales.h"
#include "records/settings_records.h"
#include "store/catalogue_store.h"
#include "store/invoice_numbers.h"
#include "store/kept_sale_totals.h"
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
      // An item whose tax_rate is missing or not a number adds nothing to the set; get<double> is
      // called on numbers only.
      if (rate != item.end() && rate->is_number()) shop.rates.insert(rate->get<double>());
    }
  }
  return shop;
}

// The zero padding is what lets these dates be compared as text: without it "2024-4-1" would sort
// after "2024-10-1".
std::string isoDay(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// Each ledger's credits less its debits over the days, paise, from the ledgers' kept totals.
std::map<std::string, long long> periodCredits(Ports& ports, const std::string& from,
                                               const std::string& to) {
  std::map<std::string, long long> credits;
  for (const auto& [ledgerId, movement] : keptMovements(ports, PeriodRange{from, to})) {
    // Both sides become whole paise before the subtraction: a credit of 180.50 and a debit of 0.50
    // give 18050 - 50 = 18000. A ledger debited more than credited comes out negative.
    credits[ledgerId] = toPaise(movement.credit) - toPaise(movement.debit);
  }
  return credits;
}

}  // namespace

GstReturns gstReturnsFromBooks(Ports& ports, const ReturnPeriod& period) {
  GstReturns out;
  out.shop = returnShop(ports);
  const CalendarDate yearStart = financialYearStart({period.year, period.firstMonth(), 1});
  const std::string yearFrom = isoDay(yearStart.year, yearStart.month, yearStart.day);
  const std::string yearTo = isoDay(yearStart.year + 1, 3, 31);
  // Dates compare as text: "-31" closes any month.
  const std::string from = isoDay(period.year, period.firstMonth(), 1);
  const std::string to = isoDay(period.year, period.lastMonth, 31);

  // Only the period's sales are read (see keptSalesDated). Whether another sale of the
  // financial year has the same number is asked of the invoice index; where it cannot be
  // stored, the year's sales give their numbers themselves.
  const bool indexed = madeInvoiceIndex(ports);
  std::vector<GstInvoice> inPeriod;
  std::vector<GstCreditNote> notes;
  std::vector<std::string> yearNumbers;
  for (const Json& record : keptSalesDated(ports, from, to)) {
    const Transaction sale = transactionFromJson(record);
    // The local list inPeriod hides the function of that name, hence the qualifier.
    if (!tallyhall::inPeriod(period, invoiceDate(sale, ports.clock))) continue;
    inPeriod.push_back(gstInvoiceOf(sale, ports.clock));
    if (!indexed) continue;
    yearNumbers.push_back(sale.invoice_number);
    const std::optional<IssuedInvoice> other =
        findInMadeIndex(ports, sale.invoice_number, yearFrom, yearTo, sale.id);
    // filingCheck takes a number listed more than once as repeated, so the number goes in a second
    // time when another sale carries exactly the same text.
    if (other && other->invoiceNumber == sale.invoice_number) {
      yearNumbers.push_back(sale.invoice_number);
    }
  }
  if (!indexed) {
    for (const Transaction& sale : *storedSales(ports)) {
      const CalendarDate dated = invoiceDate(sale, ports.clock);
      const std::string date = isoDay(dated.year, dated.month, dated.day);
      if (date >= yearFrom && date <= yearTo) yearNumbers.push_back(sale.invoice_number);
    }
  }
  // Sales without a place of supply count here too, though filingCheck reports them.
  out.invoices = static_cast<long long>(inPeriod.size());
  // A credit note belongs to its own day's period, whatever the invoice's.
  for (const Json& record : keptSalesNoted(ports, from, to)) {
    // One sale can give several notes with different dates, so each is tested on its own.
    for (GstCreditNote& note : gstCreditNotesOf(transactionFromJson(record), ports.clock)) {
      if (tallyhall::inPeriod(period, note.date)) notes.push_back(std::move(note));
    }
  }
  out.gstr1 = gstr1(inPeriod, out.shop, period, notes);
  out.gstr3b = gstr3b(out.gstr1, readChart(ports), periodCredits(ports, from, to));
  out.findings = filingCheck(inPeriod, yearNumbers, out.shop);
  return out;
}

}  // namespace tallyhall
