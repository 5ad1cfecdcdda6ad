#pragma once

// The point of sale's records as value types: catalogue items, customers, sales and held
// bills. Stored values are JSON arrays with exactly these member names; the store keeps
// them as JSON so that members written by other versions survive a read-modify-write, and
// the rules compute on these types. Reading is forgiving: a missing or mistyped member reads
// as its empty value, because arrays may come from older versions or restored backups.
// Optional members are written only when present, in the order listed here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/json.h"

namespace tallyhall {

inline constexpr char kDefaultProductIcon[] = "\xF0\x9F\x93\xA6";              // package
inline constexpr char kDefaultServiceIcon[] = "\xF0\x9F\x9B\xA0\xEF\xB8\x8F";  // hammer and wrench

// How GST sees a catalogue item, copied into each sale line with the rest of the item.
// Records from before these members read with all three absent.
struct GstClassification {
  std::optional<std::string> hsn;          // HSN (goods) or SAC (services) code, digits
  std::optional<std::string> unit;         // unit quantity code, e.g. "NOS", "KGS"; "NA"
  std::optional<std::string> supply_kind;  // "taxable", "nil_rated", "exempt" or "non_gst"
};

struct Product {
  std::string id;
  std::string name;
  std::string sku;
  double price = 0;
  std::string icon = kDefaultProductIcon;
  std::string description;
  std::optional<double> tax_rate;  // absent: the global rate applies; 0: exempt
  std::optional<bool> track_stock;
  std::optional<double> cost_price;
  std::optional<double> opening_qty;
  std::optional<double> current_qty;
  std::optional<double> low_stock;
  GstClassification gst = {};

  bool tracksStock() const { return track_stock.value_or(false); }
};

struct Service {
  std::string id;
  std::string name;
  std::string sku;
  double price = 0;
  std::string icon = kDefaultServiceIcon;
  std::string description;
  std::optional<double> tax_rate;
  GstClassification gst = {};
};

// A buyer's GST registration, absent for the unregistered.
struct BuyerRegistration {
  std::optional<std::string> gstin;       // checked when typed
  std::optional<std::string> state_code;  // two digits; follows the GSTIN when there is one
};

struct Customer {
  std::string id;
  std::string name;
  std::string phone;
  std::string address;
  BuyerRegistration registration = {};
};

// The customer as copied into a sale or booking; later changes to the master leave it be.
struct CustomerSnapshot {
  std::string name;
  std::string phone;
  std::string address;
  BuyerRegistration registration = {};
};

// A catalogue record as it was when the line was first added (its own `id`, `price` and
// stock figures of that moment) plus the line's own members.
struct LineItem {
  std::string id;
  std::string name;
  std::string sku;
  double price = 0;  // unit price of this sale, 2 decimals
  std::string icon;
  std::string description;
  std::optional<double> tax_rate;
  std::optional<bool> track_stock;
  std::optional<double> cost_price;
  std::optional<double> opening_qty;
  std::optional<double> current_qty;
  std::optional<double> low_stock;
  double quantity = 0;
  std::string kind;  // "product" or "service"
  std::optional<double> cost_at_sale;
  std::optional<bool> price_overridden;
  GstClassification gst = {};
};

// What one rate of a GST invoice charged, as the returns read it back: the taxable value
// after the discount and each head's amount, in money.
struct TaxBreakupRow {
  double rate = 0;
  double taxable = 0;
  double cgst = 0;
  double sgst = 0;
  double utgst = 0;
  double igst = 0;
  double cess = 0;
};

// One part of a payment split at the counter between modes.
struct PaymentPart {
  std::string mode;  // "Cash", "UPI" or "Card"
  double amount = 0;
};

// Money received for a sale after it was saved, against its balance. `id` ties the receipt
// voucher to this payment; `date` (YYYY-MM-DD, local) is the day the voucher is dated.
struct LaterPayment {
  std::string id;
  double amount = 0;
  std::string mode;  // "Cash", "UPI" or "Card"
  std::string date;
  std::string moment;  // ISO-8601 UTC
};

struct Transaction;

// A sale brought down after the return of its month was due: the reduction is reported in the
// return of the note's own month, and the earlier return and books keep the invoice as issued.
// `before` is the sale as it stood before this note, its own earlier notes left out.
struct CreditNote {
  std::string id;
  std::string number;                    // a series of its own: "CN/25-26/0001"
  std::string date;                      // YYYY-MM-DD, local: the day the sale was brought down
  std::vector<TaxBreakupRow> reduction;  // per rate, what the taxable value and heads came down by
  double value = 0;                      // what the invoice value came down by
  std::shared_ptr<const Transaction> before;
};

struct Transaction {
  std::string id;
  std::string created_at;
  std::string invoice_number;
  std::string date;  // DD/MM/YYYY, local
  std::string time;  // HH:MM:SS, local
  std::vector<LineItem> items;
  double subtotal = 0;
  bool tax_enabled = false;
  double tax_rate = 0;
  double tax_amount = 0;
  double total = 0;
  double received = 0;  // at the counter; later payments leave it as it was
  double balance = 0;   // total - received - the later payments
  double total_qty = 0;
  std::optional<double> discount_amount;
  std::optional<std::string> discount_reason;
  std::optional<std::string> delivery_date;
  std::string payment_mode;  // "Cash", "UPI", "Card", "Split" or "Pay Later"
  bool pay_later = false;
  std::vector<PaymentPart> payment_parts;  // only for "Split": what each mode paid
  std::optional<std::string> notes;
  CustomerSnapshot customer;
  std::string currency = "INR";
  std::string currency_symbol = "\xE2\x82\xB9";
  std::optional<std::string> edited_at;
  // A sale under the GST split: the place of supply ("29"), the tax per rate and head, and
  // the adjustment to the rupee when asked for. Sales from before carry none of them and
  // their one tax amount is what they charged.
  std::optional<std::string> place_of_supply;
  std::vector<TaxBreakupRow> tax_breakup = {};
  std::optional<double> round_off;
  std::vector<LaterPayment> payments;
  std::vector<CreditNote> credit_notes;  // oldest first

  // Every reader treats either mark as unpaid.
  bool isUnpaid() const { return pay_later || payment_mode == "Pay Later"; }
  // What the "PAY LATER · UNPAID" mark means: sold on credit and not settled since by the
  // payments received after the sale.
  bool showsUnpaid() const { return isUnpaid() && (payments.empty() || balance > 0); }
  double discount() const { return discount_amount.value_or(0); }
  double paidAfterwards() const;
};

struct Booking {
  std::string id;
  std::string booking_number;
  std::string name;
  std::vector<LineItem> items;
  CustomerSnapshot customer;
  std::string payment_mode;
  double received = 0;
  std::optional<double> discount_amount;
  std::optional<std::string> discount_reason;
  std::optional<std::string> delivery_date;
  std::string notes;
  std::string created_at;
  std::string updated_at;
};

Product productFromJson(const Json& json);
Service serviceFromJson(const Json& json);
Customer customerFromJson(const Json& json);
CustomerSnapshot customerSnapshotFromJson(const Json& json);
LineItem lineItemFromJson(const Json& json);
Transaction transactionFromJson(const Json& json);
CreditNote creditNoteFromJson(const Json& json);
Booking bookingFromJson(const Json& json);

Json toJson(const Product& product);
Json toJson(const Service& service);
Json toJson(const Customer& customer);
Json toJson(const CustomerSnapshot& customer);
Json toJson(const CreditNote& note);
Json toJson(const LineItem& line);
Json toJson(const Transaction& sale);
Json toJson(const std::vector<PaymentPart>& parts);
Json toJson(const LaterPayment& payment);
Json toJson(const std::vector<LaterPayment>& payments);
Json toJson(const Booking& booking);
std::vector<TaxBreakupRow> taxBreakupFromJson(const Json& rows);
Json taxBreakupToJson(const std::vector<TaxBreakupRow>& rows);

}  // namespace tallyhall
