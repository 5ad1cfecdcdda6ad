#pragma once

// What business events post to the books. A sale posts one sales voucher (money received,
// each mode of a split to its own ledger, amount still owed, goods and service revenue,
// output tax by head, round-off) and, when it carries stock costs, one cost-of-goods journal;
// each payment received after the sale posts one receipt voucher (money in, debtors settled)
// dated the day it came; a new stock-tracked product posts its opening stock.
// Automatic vouchers carry source "pos" and a source_ref that ties them to their origin, so
// posting the same origin again replaces them instead of adding twins.

#include <optional>
#include <string>
#include <vector>

#include "accounting/outcome.h"
#include "accounting/records.h"
#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

// The one double-entry rule every voucher passes before it is stored, first failure wins:
// at least two entries; total debits equal total credits within half a paisa; the totals
// are not zero; every entry names a ledger. Single amounts and ledger existence are not
// checked.
Outcome validateEntries(const std::vector<VoucherEntry>& entries);

// The fields of a sale that posting reads. Sales are read by their stored field names in
// this one place.
struct SaleLine {
  double price = 0;
  double quantity = 0;
  bool isService = false;
  double costAtSale = 0;  // 0 when absent (untracked products, services)
};

// A sale's tax by head, summed over its rates; present only on sales split by head.
struct SaleTaxHeads {
  double cgst = 0;
  double sgstOrUtgst = 0;
  double igst = 0;
  double cess = 0;
};

// Money by mode: a part of a split payment, or a payment received after the sale.
struct ModeAmount {
  std::string mode;
  double amount = 0;
};

struct PaymentForPosting {
  std::string id;
  double amount = 0;
  std::string mode;
  std::string date;  // YYYY-MM-DD
};

struct SaleForPosting {
  std::string id;
  std::string invoiceNumber;
  std::string paymentMode;
  std::vector<ModeAmount> parts;  // a split payment's parts; empty for one mode
  std::vector<PaymentForPosting> payments;
  std::vector<SaleLine> items;
  double subtotal = 0;
  bool taxEnabled = false;
  double taxAmount = 0;
  double total = 0;
  std::optional<double> received;
  std::string date;
  std::string createdAt;
  std::string customerName;
  std::optional<SaleTaxHeads> heads;  // absent: the one tax amount goes to the old ledger
  double roundOff = 0;
};

SaleForPosting saleForPosting(const Json& transaction);

// The ledger money received in a mode goes to: "Cash" to cash, "Card" to the card receipts
// ledger, anything else (UPI, and modes older books wrote) to the UPI / bank ledger.
std::string_view moneyLedger(std::string_view mode);

// A voucher to add, before the store gives it an id, a serial and a creation moment.
struct PlannedVoucher {
  std::string type;
  std::string number;
  std::string date;
  std::string narration;
  std::vector<VoucherEntry> entries;
  std::optional<std::string> party_ledger_id;
  std::string source_ref;
};

Json toVoucherFields(const PlannedVoucher& planned);  // with source "pos"

struct SalePosting {
  std::optional<PlannedVoucher> sales;  // absent when its entries fail validation
  std::optional<PlannedVoucher> cost;   // absent when the sale carries no stock cost
};

// The sales voucher's entries in posting order; may be unbalanced or empty for odd input.
std::vector<VoucherEntry> saleEntries(const SaleForPosting& sale);
std::string salePostingDate(const SaleForPosting& sale);
SalePosting planSalePosting(const SaleForPosting& sale);

// The receipt of the sale's payment at `position` (from 0): Dr the mode's money ledger,
// Cr debtors. Absent when the amount is not above zero.
std::optional<PlannedVoucher> planPaymentReceipt(const SaleForPosting& sale, std::size_t position);

struct OpeningStock {
  std::string product_id;
  std::string product_name;
  double qty = 0;
  double cost = 0;
  std::optional<std::string> date;
};

OpeningStock openingStockFromJson(const Json& json);

// The amount an opening stock posts, and the value the product form shows before saving.
double openingStockValue(double quantity, double cost);
// Absent when quantity or cost is not above zero; `today` is the UTC date used when the
// record has no date.
std::optional<PlannedVoucher> planOpeningStock(const OpeningStock& stock, const std::string& today);

// A credit note of a sale (a sale brought down after its month ended): the sale's own vouchers
// as they stood before the note, less as they stand after it, ledger by ledger, dated the
// note's day. The sale's own vouchers stay as first issued, so the books of its month agree
// with the return filed for it, and the note's month carries the reduction.
struct CreditNoteForPosting {
  std::string id;
  std::string number;
  std::string date;  // YYYY-MM-DD
};
std::optional<PlannedVoucher> planCreditNote(const SaleForPosting& before,
                                             const SaleForPosting& after,
                                             const CreditNoteForPosting& note);

// Whether the sale may have been posted before. A sale just stored under a new id cannot,
// and skipping the search spares reading every voucher for it.
enum class EarlierPosting { Possible, None };
// Replaces the vouchers posted earlier for the sale, its payments' receipts and credit notes
// among them, and posts it afresh: as first issued, then each credit note.
[[nodiscard]] WriteStatus postPOSTransaction(Ports& ports, const Json& transaction,
                                             EarlierPosting earlier = EarlierPosting::Possible);
// Posts (or replaces) the receipt of the sale's payment with that id.
[[nodiscard]] WriteStatus postPaymentReceipt(Ports& ports, const Json& transaction,
                                             std::string_view paymentId);
// Replaces the product's earlier opening-stock journal; does nothing for a zero quantity or
// cost (the earlier journal then stays).
[[nodiscard]] WriteStatus postOpeningStock(Ports& ports, const Json& openingStock);

}  // namespace tallyhall
