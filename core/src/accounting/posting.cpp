/*
 * Turns sales, their payments and credit notes, and opening stock into double-entry vouchers and
 * stores them. Records are first read from JSON into plain structs, the plan functions then work
 * out vouchers without touching storage, and the post functions write them. A voucher's source
 * reference is built from the ids of what it records, so posting again finds the earlier voucher,
 * deletes it and adds the new one; the deletion has to come first, as both carry the same
 * reference. A failed write does not stop the later ones, and the statuses are merged into the one
 * returned.
 */
#include "accounting/posting.h"

#include <algorithm>
#include <cmath>

#include "accounting/books_store.h"
#include "accounting/calendar.h"
#include "accounting/chart.h"
#include "json/members.h"
#include "numeric/balance.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

VoucherEntry entry(std::string_view ledger, double amount, Side side) {
  return VoucherEntry{std::string(ledger), amount, side};
}

// Sale "S1" with payment "P2" gives "S1:payment:P2". The payment's id is used and not its
// position, so the reference holds when the list of payments changes.
std::string receiptSourceRef(const SaleForPosting& sale, const PaymentForPosting& payment) {
  return sale.id + ":payment:" + payment.id;
}

std::string creditNoteSourceRef(const std::string& saleId, const CreditNoteForPosting& note) {
  return saleId + ":credit-note:" + note.id;
}

// Each ledger's credits less its debits over the sale's own vouchers.
std::vector<std::pair<std::string, double>> netCredits(const SalePosting& posting) {
  std::vector<std::pair<std::string, double>> out;
  // The sale and cost vouchers are merged into one list, in the order the ledgers first appear. A
  // cash sale of 118 with 18 tax gives cash -118, sales 100 and tax 18, and a balanced sale sums
  // to zero.
  for (const std::optional<PlannedVoucher>* voucher : {&posting.sales, &posting.cost}) {
    if (!*voucher) continue;
    for (const VoucherEntry& e : (*voucher)->entries) {
      auto found = std::find_if(out.begin(), out.end(),
                                [&](const auto& net) { return net.first == e.ledger_id; });
      if (found == out.end()) found = out.insert(out.end(), {e.ledger_id, 0.0});
      found->second += e.type == Side::Credit ? e.amount : -e.amount;
    }
  }
  return out;
}

// A ledger made only when first needed (the card receipts) is there before its voucher.
WriteStatus post(Ports& ports, const PlannedVoucher& planned) {
  return worse(addLedgersPostedTo(ports, planned.entries),
               addVoucher(ports, toVoucherFields(planned)).status);
}

}  // namespace

// The checks run in a fixed order and the first that fails gives the reason: number of entries,
// balance, amount, ledgers.
Outcome validateEntries(const std::vector<VoucherEntry>& entries) {
  if (entries.size() < 2) return Outcome::refused("A voucher needs at least two entries.");
  double debit = 0;
  double credit = 0;
  for (const VoucherEntry& e : entries) (e.type == Side::Debit ? debit : credit) += e.amount;
  if (!amountsBalance(debit, credit)) {
    return Outcome::refused("Debit (" + formatFixed(debit, 2) + ") ≠ Credit (" +
                            formatFixed(credit, 2) + ")");
  }
  // Entries of zero balance each other and pass the test above, so they need a refusal of their
  // own.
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
  for (const Json& part : arrayMember(transaction, "payment_parts")) {
    if (part.is_object())
      sale.parts.push_back({textMember(part, "mode"), numberMember(part, "amount")});
  }
  for (const Json& payment : arrayMember(transaction, "payments")) {
    if (!payment.is_object()) continue;
    sale.payments.push_back({textMember(payment, "id"), numberMember(payment, "amount"),
                             textMember(payment, "mode"), textMember(payment, "date")});
  }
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
  // Left absent when it is not a number, which planning reads as paid in full. A stored 0 is
  // different: nothing was received and the whole total is owed.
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
  // Only a breakup with rows sets the heads. Without them saleEntries posts the tax as one amount
  // to a single ledger, and only when tax is enabled.
  if (const auto rows = transaction.find("tax_breakup");
      rows != transaction.end() && rows->is_array() && !rows->empty()) {
    SaleTaxHeads heads;
    for (const Json& row : *rows) {
      if (!row.is_object()) continue;
      heads.cgst += numberMember(row, "cgst");
      // State and union territory tax go to the same ledger, so they are summed here.
      heads.sgstOrUtgst += numberMember(row, "sgst") + numberMember(row, "utgst");
      heads.igst += numberMember(row, "igst");
      heads.cess += numberMember(row, "cess");
    }
    sale.heads = heads;
  }
  sale.roundOff = numberMember(transaction, "round_off");
  return sale;
}

// The match is exact: any text other than "Cash" or "Card", an empty one included, goes to the
// bank ledger.
std::string_view moneyLedger(std::string_view mode) {
  if (mode == "Cash") return DEFAULT_LEDGER_IDS::cash;
  if (mode == "Card") return DEFAULT_LEDGER_IDS::card;
  return DEFAULT_LEDGER_IDS::upi_bank;
}

// Debits are the money received and what is still owed; credits are revenue and tax; the rounding
// goes to either side. The balance is not checked here, so the result has to pass validateEntries
// before it is posted.
std::vector<VoucherEntry> saleEntries(const SaleForPosting& sale) {
  // Goods and services share the taxable subtotal in proportion to their gross line values.
  double goodsGross = 0;
  double servicesGross = 0;
  for (const SaleLine& line : sale.items) {
    (line.isService ? servicesGross : goodsGross) += line.price * line.quantity;
  }
  // Without any gross value there is nothing to divide by, and the whole subtotal counts as goods.
  const double goodsShare =
      goodsGross + servicesGross > 0 ? goodsGross / (goodsGross + servicesGross) : 1.0;
  const double goodsRevenue = round2(sale.subtotal * goodsShare);
  // Taken as the remainder and not from its own share, so that the two always add up to the
  // subtotal: 100 split one to two gives 33.33 and 66.67.
  const double serviceRevenue = round2(sale.subtotal - goodsRevenue);

  // Money tendered above the total is change handed back, never revenue.
  const double received = std::min(round2(sale.received.value_or(sale.total)), sale.total);
  const double outstanding = round2(sale.total - received);
  const double tax = round2(sale.taxAmount);

  std::vector<VoucherEntry> entries;
  if (sale.parts.empty()) {
    if (received > 0)
      entries.push_back(entry(moneyLedger(sale.paymentMode), received, Side::Debit));
  } else {
    // Each part to its own ledger, never more in all than was received.
    double left = received;
    for (const ModeAmount& part : sale.parts) {
      // With 120 received, parts of 100 cash and 50 card post 100 and 20. What is left is rounded
      // again because repeated subtraction can leave a tiny binary remainder, which would
      // otherwise become an entry.
      const double amount = std::min(round2(part.amount), round2(left));
      if (amount <= 0) continue;
      entries.push_back(entry(moneyLedger(part.mode), amount, Side::Debit));
      left -= amount;
    }
  }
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
  // A bill of 118.40 rounded down to 118 has a round-off of -0.40. The customer's 118 and a debit
  // of 0.40 then match the 118.40 credited; rounding up is credited instead.
  if (const double roundOff = round2(sale.roundOff); roundOff != 0) {
    entries.push_back(entry(DEFAULT_LEDGER_IDS::round_off, std::fabs(roundOff),
                            roundOff > 0 ? Side::Credit : Side::Debit));
  }
  return entries;
}

std::string salePostingDate(const SaleForPosting& sale) {
  // The shop's own calendar day: the sales screen stores the local date day-first, and a sale
  // rung up after midnight belongs to that day (its financial year, its month's return), not
  // to the UTC date, which in India is the day before until 05:30. Only a sale without a
  // readable date falls back on the UTC date of its first saving.
  if (beginsWithIsoDate(sale.date)) return sale.date.substr(0, 10);
  if (const auto local = parseDayFirstDate(sale.date)) return isoDate(*local);
  return sale.createdAt.substr(0, 10);
}

// The sales and cost vouchers are checked apart, so either can be absent without the other. Each
// has its own source reference, the cost's ending in ":cogs", and so has to be deleted on its own.
SalePosting planSalePosting(const SaleForPosting& sale) {
  SalePosting posting;
  const std::string date = salePostingDate(sale);
  std::vector<VoucherEntry> entries = saleEntries(sale);
  if (validateEntries(entries).ok) {
    // The same sum as in saleEntries, so that the party is the debtors' ledger exactly when a
    // debtors entry was made. A sale paid in full names the ledger of its first payment part, or
    // of its payment mode when it has no parts.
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
        std::string(
            owed ? DEFAULT_LEDGER_IDS::debtors
                 : moneyLedger(sale.parts.empty() ? sale.paymentMode : sale.parts.front().mode)),
        sale.id};
  }
  double cost = 0;
  for (const SaleLine& line : sale.items) {
    // Lines with no cost recorded at the time of sale add nothing, so a sale made up of such lines
    // gets no cost voucher.
    if (line.costAtSale > 0) cost += line.costAtSale * line.quantity;
  }
  if (cost > 0) {
    std::vector<VoucherEntry> costEntries = {
        entry(DEFAULT_LEDGER_IDS::cogs, round2(cost), Side::Debit),
        entry(DEFAULT_LEDGER_IDS::stock, round2(cost), Side::Credit)};
    // A cost such as 0.004 is above zero but rounds to 0.00 on both sides, and is refused here.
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

// `position` counts from 0 and the voucher number from 1: the first payment of invoice 12 is
// "POS-12-R1". The receipt moves the amount from the debtors to the ledger of the payment's mode.
std::optional<PlannedVoucher> planPaymentReceipt(const SaleForPosting& sale, std::size_t position) {
  if (position >= sale.payments.size()) return std::nullopt;
  const PaymentForPosting& payment = sale.payments[position];
  const double amount = round2(payment.amount);
  // Tested after rounding, so 0.004 gives no receipt. Written as a negation so that a value that
  // is not a number is turned away too.
  if (!(amount > 0)) return std::nullopt;
  std::string narration = "Payment for POS " + sale.invoiceNumber;
  if (!sale.customerName.empty()) narration += " — " + sale.customerName;
  return PlannedVoucher{
      "receipt",
      "POS-" + sale.invoiceNumber + "-R" + std::to_string(position + 1),
      beginsWithIsoDate(payment.date) ? payment.date.substr(0, 10) : salePostingDate(sale),
      std::move(narration),
      {entry(moneyLedger(payment.mode), amount, Side::Debit),
       entry(DEFAULT_LEDGER_IDS::debtors, amount, Side::Credit)},
      std::string(DEFAULT_LEDGER_IDS::debtors),
      receiptSourceRef(sale, payment)};
}

// The note is the difference between the sale's postings before and after it, cost included, so
// returned goods go back into stock by the same sum. If a cash sale of 118 (100 and 18 tax)
// shrinks to 59 (50 and 9), the note debits sales 50 and tax 9 and credits cash 59.
std::optional<PlannedVoucher> planCreditNote(const SaleForPosting& before,
                                             const SaleForPosting& after,
                                             const CreditNoteForPosting& note) {
  std::vector<std::pair<std::string, double>> change = netCredits(planSalePosting(before));
  for (const auto& now : netCredits(planSalePosting(after))) {
    auto found = std::find_if(change.begin(), change.end(),
                              [&](const auto& was) { return was.first == now.first; });
    // A ledger that only the later state uses starts from zero, so its whole amount ends up in the
    // note.
    if (found == change.end()) found = change.insert(change.end(), {now.first, 0.0});
    found->second -= now.second;
  }
  // What the sale credited and no longer does is debited back, and the other way round.
  std::vector<VoucherEntry> entries;
  // Two passes put the debits before the credits. An entry's side comes from the sign of its
  // change, and changes that round to zero are dropped.
  for (const Side side : {Side::Debit, Side::Credit}) {
    for (const auto& [ledger, net] : change) {
      const double amount = round2(net);
      if (amount == 0 || (amount > 0) != (side == Side::Debit)) continue;
      entries.push_back(entry(ledger, std::fabs(amount), side));
    }
  }
  // When nothing changed there are no entries, validation refuses them and no voucher is made.
  if (!validateEntries(entries).ok) return std::nullopt;
  std::string narration = "Credit note " + note.number + " against POS " + before.invoiceNumber;
  if (!before.customerName.empty()) narration += " — " + before.customerName;
  return PlannedVoucher{"sales_return",
                        note.number,
                        note.date,
                        std::move(narration),
                        std::move(entries),
                        std::nullopt,
                        creditNoteSourceRef(before.id, note)};
}

// "source" and "source_ref" together are what the post functions later delete by. Opening stock is
// stored under "pos" as well, told apart by its "opening:" reference.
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
  // An empty date stays absent, so that planOpeningStock falls back on the day it is given.
  if (!date.empty()) stock.date = date;
  return stock;
}

double openingStockValue(double quantity, double cost) {
  return round2(quantity * cost);
}

std::optional<PlannedVoucher> planOpeningStock(const OpeningStock& stock,
                                               const std::string& today) {
  if (!(stock.qty > 0) || !(stock.cost > 0)) return std::nullopt;
  const double amount = openingStockValue(stock.qty, stock.cost);
  std::vector<VoucherEntry> entries = {entry(DEFAULT_LEDGER_IDS::stock, amount, Side::Debit),
                                       entry(DEFAULT_LEDGER_IDS::capital, amount, Side::Credit)};
  // The number shows only the first eight characters of the product's id. The source reference
  // holds the whole id, and it is the one a later posting is replaced by.
  return PlannedVoucher{"journal",
                        "OPEN-" + stock.product_id.substr(0, 8),
                        stock.date.value_or(today),
                        "Opening stock — " + stock.product_name + " (" + formatNumber(stock.qty) +
                            " × " + formatFixed(stock.cost, 2) + ")",
                        std::move(entries),
                        std::nullopt,
                        "opening:" + stock.product_id};
}

// Rebuilds the sale's vouchers from its full record. `earlier` decides only whether old sale, cost
// and credit note vouchers are looked for; receipts are replaced either way, inside
// postPaymentReceipt.
WriteStatus postPOSTransaction(Ports& ports, const Json& transaction, EarlierPosting earlier) {
  const Json& notes = arrayMember(transaction, "credit_notes");
  std::vector<CreditNoteForPosting> credits;
  std::vector<SaleForPosting> stages;  // the sale before each note, then as it is now
  for (const Json& note : notes) {
    if (!note.is_object()) continue;
    credits.push_back(
        {textMember(note, "id"), textMember(note, "number"), textMember(note, "date")});
    const auto before = note.find("before");
    // `stages` always ends up one longer than `credits`. Two notes give the sale before the first,
    // before the second and as it is now, so note i explains the step from stage i to stage i + 1.
    stages.push_back(saleForPosting(before != note.end() ? *before : Json::object()));
  }
  const SaleForPosting sale = saleForPosting(transaction);
  stages.push_back(sale);
  WriteStatus status = WriteStatus::Ok;
  if (earlier == EarlierPosting::Possible) {
    status = worse(deleteVouchersBySource(ports, "pos", sale.id),
                   deleteVouchersBySource(ports, "pos", sale.id + ":cogs"));
    for (const CreditNoteForPosting& note : credits) {
      status =
          worse(status, deleteVouchersBySource(ports, "pos", creditNoteSourceRef(sale.id, note)));
    }
  }
  // The sale is posted as it stood before its first credit note. Posting its present state would
  // count the reductions twice, as the notes below take them off again. Without notes the first
  // stage is the present sale.
  const SalePosting posting = planSalePosting(stages.front());
  if (posting.sales) status = worse(status, post(ports, *posting.sales));
  if (posting.cost) status = worse(status, post(ports, *posting.cost));
  for (std::size_t i = 0; i < credits.size(); ++i) {
    if (const auto note = planCreditNote(stages[i], stages[i + 1], credits[i])) {
      status = worse(status, post(ports, *note));
    }
  }
  for (const PaymentForPosting& payment : sale.payments) {
    status = worse(status, postPaymentReceipt(ports, transaction, payment.id));
  }
  return status;
}

// Replaces the receipt of one payment and leaves the sale's other vouchers alone. An id that is
// not among the payments changes nothing and counts as success.
WriteStatus postPaymentReceipt(Ports& ports, const Json& transaction, std::string_view paymentId) {
  const SaleForPosting sale = saleForPosting(transaction);
  for (std::size_t i = 0; i < sale.payments.size(); ++i) {
    if (sale.payments[i].id != paymentId) continue;
    // Deleted before the receipt is planned, so a payment whose amount has become zero loses its
    // old receipt and gets no new one.
    WriteStatus status =
        deleteVouchersBySource(ports, "pos", receiptSourceRef(sale, sale.payments[i]));
    if (const std::optional<PlannedVoucher> receipt = planPaymentReceipt(sale, i)) {
      status = worse(status, post(ports, *receipt));
    }
    return status;
  }
  return WriteStatus::Ok;
}

WriteStatus postOpeningStock(Ports& ports, const Json& openingStock) {
  const OpeningStock stock = openingStockFromJson(openingStock);
  const std::optional<PlannedVoucher> planned =
      planOpeningStock(stock, isoDate(utcToday(ports.clock)));
  if (!planned) return WriteStatus::Ok;
  WriteStatus status = deleteVouchersBySource(ports, "pos", planned->source_ref);
  // A quantity and cost above zero can still multiply to less than half a paisa, as 0.01 × 0.1
  // does, and the zero amount is refused here.
  if (validateEntries(planned->entries).ok) {
    status = worse(status, addVoucher(ports, toVoucherFields(*planned)).status);
  }
  return status;
}

}  // namespace tallyhall
