#include "accounting/posting.h"

#include <algorithm>
#include <cmath>

#include "accounting/books_store.h"
#include "accounting/calendar.h"
#include "accounting/chart.h"
#include "json/members.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

VoucherEntry entry(std::string_view ledger, double amount, Side side) {
  return VoucherEntry{std::string(ledger), amount, side};
}

}  // namespace

Outcome validateEntries(const std::vector<VoucherEntry>& entries) {
  if (entries.size() < 2) return Outcome::refused("A voucher needs at least two entries.");
  double debit = 0;
  double credit = 0;
  for (const VoucherEntry& e : entries) (e.type == Side::Debit ? debit : credit) += e.amount;
  if (std::fabs(debit - credit) > 0.005) {
    return Outcome::refused("Debit (" + formatFixed(debit, 2) + ") ≠ Credit (" +
                            formatFixed(credit, 2) + ")");
  }
  if (debit == 0) return Outcome::refused("Amounts must be greater than zero.");
  for (const VoucherEntry& e : entries) {
    if (e.ledger_id.empty()) return Outcome::refused("Every entry needs a ledger.");
  }
  return Outcome::success();
}

SaleForPosting saleForPosting(const Json& transaction) {
  SaleForPosting sale;
  if (!transaction.is_object()) return sale;
  sale.id = textMember(transaction, "id");
  sale.invoiceNumber = textMember(transaction, "invoice_number");
  sale.paymentMode = textMember(transaction, "payment_mode");
  if (const auto items = transaction.find("items");
      items != transaction.end() && items->is_array()) {
    for (const Json& item : *items) {
      if (!item.is_object()) continue;
      sale.items.push_back(SaleLine{numberMember(item, "price"), numberMember(item, "quantity"),
                                    textMember(item, "kind") == "service",
                                    numberMember(item, "cost_at_sale")});
    }
  }
  sale.subtotal = numberMember(transaction, "subtotal");
  const auto taxEnabled = transaction.find("tax_enabled");
  sale.taxEnabled =
      taxEnabled != transaction.end() && taxEnabled->is_boolean() && taxEnabled->get<bool>();
  sale.taxAmount = numberMember(transaction, "tax_amount");
  sale.total = numberMember(transaction, "total");
  if (const auto received = transaction.find("received");
      received != transaction.end() && received->is_number()) {
    sale.received = received->get<double>();
  }
  sale.date = textMember(transaction, "date");
  sale.createdAt = textMember(transaction, "created_at");
  if (const auto customer = transaction.find("customer");
      customer != transaction.end() && customer->is_object()) {
    sale.customerName = textMember(*customer, "name");
  }
  if (const auto rows = transaction.find("tax_breakup");
      rows != transaction.end() && rows->is_array() && !rows->empty()) {
    SaleTaxHeads heads;
    for (const Json& row : *rows) {
      if (!row.is_object()) continue;
      heads.cgst += numberMember(row, "cgst");
      heads.sgstOrUtgst += numberMember(row, "sgst") + numberMember(row, "utgst");
      heads.igst += numberMember(row, "igst");
      heads.cess += numberMember(row, "cess");
    }
    sale.heads = heads;
  }
  sale.roundOff = numberMember(transaction, "round_off");
  return sale;
}

std::vector<VoucherEntry> saleEntries(const SaleForPosting& sale) {
  const std::string_view money =
      sale.paymentMode == "Cash" ? DEFAULT_LEDGER_IDS::cash : DEFAULT_LEDGER_IDS::upi_bank;

  // Goods and services share the taxable subtotal in proportion to their gross line values.
  double goodsGross = 0;
  double servicesGross = 0;
  for (const SaleLine& line : sale.items) {
    (line.isService ? servicesGross : goodsGross) += line.price * line.quantity;
  }
  const double goodsShare =
      goodsGross + servicesGross > 0 ? goodsGross / (goodsGross + servicesGross) : 1.0;
  const double goodsRevenue = round2(sale.subtotal * goodsShare);
  const double serviceRevenue = round2(sale.subtotal - goodsRevenue);

  // Money tendered above the total is change handed back, never revenue.
  const double received = std::min(round2(sale.received.value_or(sale.total)), sale.total);
  const double outstanding = round2(sale.total - received);
  const double tax = round2(sale.taxAmount);

  std::vector<VoucherEntry> entries;
  if (received > 0) entries.push_back(entry(money, received, Side::Debit));
  if (outstanding > 0)
    entries.push_back(entry(DEFAULT_LEDGER_IDS::debtors, outstanding, Side::Debit));
  if (goodsRevenue > 0)
    entries.push_back(entry(DEFAULT_LEDGER_IDS::sales, goodsRevenue, Side::Credit));
  if (serviceRevenue > 0) {
    entries.push_back(entry(DEFAULT_LEDGER_IDS::service_income, serviceRevenue, Side::Credit));
  }
  if (sale.heads) {
    const std::pair<std::string_view, double> byHead[] = {
        {DEFAULT_LEDGER_IDS::output_cgst, sale.heads->cgst},
        {DEFAULT_LEDGER_IDS::output_sgst, sale.heads->sgstOrUtgst},
        {DEFAULT_LEDGER_IDS::output_igst, sale.heads->igst},
        {DEFAULT_LEDGER_IDS::output_cess, sale.heads->cess}};
    for (const auto& [ledger, amount] : byHead) {
      if (round2(amount) > 0) entries.push_back(entry(ledger, round2(amount), Side::Credit));
    }
  } else if (sale.taxEnabled && tax > 0) {
    entries.push_back(entry(DEFAULT_LEDGER_IDS::gst_output, tax, Side::Credit));
  }
  if (const double roundOff = round2(sale.roundOff); roundOff != 0) {
    entries.push_back(entry(DEFAULT_LEDGER_IDS::round_off, std::fabs(roundOff),
                            roundOff > 0 ? Side::Credit : Side::Debit));
  }
  return entries;
}

std::string salePostingDate(const SaleForPosting& sale) {
  // Sales keep a day-first local date; only an ISO date is usable, else the UTC date of
  // the moment the sale was first saved.
  if (beginsWithIsoDate(sale.date)) return sale.date.substr(0, 10);
  return sale.createdAt.substr(0, 10);
}

SalePosting planSalePosting(const SaleForPosting& sale) {
  SalePosting posting;
  const std::string date = salePostingDate(sale);
  std::vector<VoucherEntry> entries = saleEntries(sale);
  if (validateEntries(entries).ok) {
    const double received = std::min(round2(sale.received.value_or(sale.total)), sale.total);
    const bool owed = round2(sale.total - received) > 0;
    std::string narration = "POS " + sale.invoiceNumber;
    if (!sale.customerName.empty()) narration += " — " + sale.customerName;
    posting.sales = PlannedVoucher{
        "sales",
        "POS-" + sale.invoiceNumber,
        date,
        std::move(narration),
        std::move(entries),
        std::string(owed ? DEFAULT_LEDGER_IDS::debtors
                         : (sale.paymentMode == "Cash" ? DEFAULT_LEDGER_IDS::cash
                                                       : DEFAULT_LEDGER_IDS::upi_bank)),
        sale.id};
  }
  double cost = 0;
  for (const SaleLine& line : sale.items) {
    if (line.costAtSale > 0) cost += line.costAtSale * line.quantity;
  }
  if (cost > 0) {
    std::vector<VoucherEntry> costEntries = {
        entry(DEFAULT_LEDGER_IDS::cogs, round2(cost), Side::Debit),
        entry(DEFAULT_LEDGER_IDS::stock, round2(cost), Side::Credit)};
    if (validateEntries(costEntries).ok) {
      posting.cost = PlannedVoucher{"journal",
                                    "POS-" + sale.invoiceNumber + "-COGS",
                                    date,
                                    "Cost of goods sold for POS " + sale.invoiceNumber,
                                    std::move(costEntries),
                                    std::nullopt,
                                    sale.id + ":cogs"};
    }
  }
  return posting;
}

Json toVoucherFields(const PlannedVoucher& planned) {
  Json fields{{"type", planned.type},
              {"date", planned.date},
              {"entries", entriesToJson(planned.entries)},
              {"narration", planned.narration},
              {"source", "pos"},
              {"number", planned.number},
              {"source_ref", planned.source_ref}};
  if (planned.party_ledger_id) fields["party_ledger_id"] = *planned.party_ledger_id;
  return fields;
}

OpeningStock openingStockFromJson(const Json& json) {
  OpeningStock stock;
  if (!json.is_object()) return stock;
  stock.product_id = textMember(json, "product_id");
  stock.product_name = textMember(json, "product_name");
  stock.qty = numberMember(json, "qty");
  stock.cost = numberMember(json, "cost");
  const std::string date = textMember(json, "date");
  if (!date.empty()) stock.date = date;
  return stock;
}

std::optional<PlannedVoucher> planOpeningStock(const OpeningStock& stock,
                                               const std::string& today) {
  if (!(stock.qty > 0) || !(stock.cost > 0)) return std::nullopt;
  const double amount = round2(stock.qty * stock.cost);
  std::vector<VoucherEntry> entries = {entry(DEFAULT_LEDGER_IDS::stock, amount, Side::Debit),
                                       entry(DEFAULT_LEDGER_IDS::capital, amount, Side::Credit)};
  return PlannedVoucher{"journal",
                        "OPEN-" + stock.product_id.substr(0, 8),
                        stock.date.value_or(today),
                        "Opening stock — " + stock.product_name + " (" + formatNumber(stock.qty) +
                            " × " + formatFixed(stock.cost, 2) + ")",
                        std::move(entries),
                        std::nullopt,
                        "opening:" + stock.product_id};
}

WriteStatus postPOSTransaction(Ports& ports, const Json& transaction, EarlierPosting earlier) {
  const SaleForPosting sale = saleForPosting(transaction);
  WriteStatus status = WriteStatus::Ok;
  if (earlier == EarlierPosting::Possible) {
    status = worse(deleteVouchersBySource(ports, "pos", sale.id),
                   deleteVouchersBySource(ports, "pos", sale.id + ":cogs"));
  }
  const SalePosting posting = planSalePosting(sale);
  if (posting.sales)
    status = worse(status, addVoucher(ports, toVoucherFields(*posting.sales)).status);
  if (posting.cost)
    status = worse(status, addVoucher(ports, toVoucherFields(*posting.cost)).status);
  return status;
}

WriteStatus postOpeningStock(Ports& ports, const Json& openingStock) {
  const OpeningStock stock = openingStockFromJson(openingStock);
  const std::optional<PlannedVoucher> planned =
      planOpeningStock(stock, isoDate(utcToday(ports.clock)));
  if (!planned) return WriteStatus::Ok;
  WriteStatus status = deleteVouchersBySource(ports, "pos", planned->source_ref);
  if (validateEntries(planned->entries).ok) {
    status = worse(status, addVoucher(ports, toVoucherFields(*planned)).status);
  }
  return status;
}

}  // namespace tallyhall
