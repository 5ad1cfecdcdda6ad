/*
 * Turns catalogue items, customers, sales, credit notes and held bills from JSON into the value
 * types and back. Readers go through the member helpers and build a struct; writers put the plain
 * members down first-hand and leave absent optional ones out. Sales and credit notes call each
 * other, because a note carries the sale as it stood before it. Members the structs have no place
 * for are dropped on the way through, so a record read here and written back holds only the names
 * listed here.
 */
#include "records/sales_records.h"

#include "json/members.h"
#include "numeric/rounding.h"

namespace tallyhall {
namespace {

// Presence is tested, not the value: a `tax_rate` holding 0 is written as 0, a flag holding false
// as false, while an absent one leaves no member. The two must stay apart, since a rate of 0 means
// exempt and an absent rate means the global one applies.
template <typename T>
void putIf(Json& json, const char* name, const std::optional<T>& value) {
  if (value) json[name] = *value;
}

// Takes the whole record, not its `items` member, and serves sales and bookings alike. The checks
// run in this order because indexing a const object needs the name to be there. An element that is
// not an object still goes to lineItemFromJson, so the lines keep their number and places.
std::vector<LineItem> linesFromJson(const Json& json) {
  std::vector<LineItem> lines;
  if (json.is_object() && json.contains("items") && json["items"].is_array()) {
    for (const Json& line : json["items"]) lines.push_back(lineItemFromJson(line));
  }
  return lines;
}

// Starting from an array makes a record without lines carry `[]`; a default Json would be written
// as null.
Json linesToJson(const std::vector<LineItem>& lines) {
  Json out = Json::array();
  for (const LineItem& line : lines) out.push_back(toJson(line));
  return out;
}

// The three members lie flat in the item's own record, beside `price` and `name`; only the C++
// type groups them. putGst writes them back to the same level.
GstClassification gstFromJson(const Json& j) {
  return {optionalTextMember(j, "hsn"), optionalTextMember(j, "unit"),
          optionalTextMember(j, "supply_kind")};
}

void putGst(Json& j, const GstClassification& gst) {
  putIf(j, "hsn", gst.hsn);
  putIf(j, "unit", gst.unit);
  putIf(j, "supply_kind", gst.supply_kind);
}

// Flat in the customer's record as well, so a master customer and a snapshot share this reader.
BuyerRegistration registrationFromJson(const Json& j) {
  return {optionalTextMember(j, "gstin"), optionalTextMember(j, "state_code")};
}

void putRegistration(Json& j, const BuyerRegistration& registration) {
  putIf(j, "gstin", registration.gstin);
  putIf(j, "state_code", registration.state_code);
}

// Anything but an array gives no parts, which is what a sale that was not split reads as. Entries
// that are not objects are left out, but an object lacking its amount stays in the list.
std::vector<PaymentPart> partsFromJson(const Json& parts) {
  std::vector<PaymentPart> out;
  if (!parts.is_array()) return out;
  for (const Json& part : parts) {
    if (part.is_object()) out.push_back({textMember(part, "mode"), numberMember(part, "amount")});
  }
  return out;
}

// Keeps the stored order and the same tolerance as partsFromJson: one broken entry is passed over
// without losing the payments around it.
std::vector<LaterPayment> paymentsFromJson(const Json& payments) {
  std::vector<LaterPayment> out;
  if (!payments.is_array()) return out;
  for (const Json& p : payments) {
    if (!p.is_object()) continue;
    out.push_back({textMember(p, "id"), numberMember(p, "amount"), textMember(p, "mode"),
                   textMember(p, "date"), textMember(p, "moment")});
  }
  return out;
}

}  // namespace

// The struct is filled by position, so these values must follow the order of Product's members.
// Neighbours of one type, such as `opening_qty` and `current_qty`, could change places and still
// compile. The icon's fallback is passed here because the struct's own initialiser has no effect
// once a value is given.
Product productFromJson(const Json& j) {
  return {textMember(j, "id"),
          textMember(j, "name"),
          textMember(j, "sku"),
          numberMember(j, "price"),
          textMember(j, "icon", kDefaultProductIcon),
          textMember(j, "description"),
          optionalNumberMember(j, "tax_rate"),
          optionalFlagMember(j, "track_stock"),
          optionalNumberMember(j, "cost_price"),
          optionalNumberMember(j, "opening_qty"),
          optionalNumberMember(j, "current_qty"),
          optionalNumberMember(j, "low_stock"),
          gstFromJson(j)};
}

// Also filled by position; a service has no stock or cost figures, so the classification follows
// `tax_rate` directly.
Service serviceFromJson(const Json& j) {
  return {textMember(j, "id"),
          textMember(j, "name"),
          textMember(j, "sku"),
          numberMember(j, "price"),
          textMember(j, "icon", kDefaultServiceIcon),
          textMember(j, "description"),
          optionalNumberMember(j, "tax_rate"),
          gstFromJson(j)};
}

Customer customerFromJson(const Json& j) {
  return {textMember(j, "id"), textMember(j, "name"), textMember(j, "phone"),
          textMember(j, "address"), registrationFromJson(j)};
}

CustomerSnapshot customerSnapshotFromJson(const Json& j) {
  return {textMember(j, "name"), textMember(j, "phone"), textMember(j, "address"),
          registrationFromJson(j)};
}

// Positional, in LineItem's order, where the classification comes last although toJson writes it
// before `quantity`. No fallback icon is given: a line stored without one keeps an empty text
// instead of gaining a product's icon.
LineItem lineItemFromJson(const Json& j) {
  return {textMember(j, "id"),
          textMember(j, "name"),
          textMember(j, "sku"),
          numberMember(j, "price"),
          textMember(j, "icon"),
          textMember(j, "description"),
          optionalNumberMember(j, "tax_rate"),
          optionalFlagMember(j, "track_stock"),
          optionalNumberMember(j, "cost_price"),
          optionalNumberMember(j, "opening_qty"),
          optionalNumberMember(j, "current_qty"),
          optionalNumberMember(j, "low_stock"),
          numberMember(j, "quantity"),
          textMember(j, "kind"),
          optionalNumberMember(j, "cost_at_sale"),
          optionalFlagMember(j, "price_overridden"),
          gstFromJson(j)};
}

// Assigned by name, so a member added to Transaction needs a line here and one in toJson, or it
// silently stays at its initial value and is lost on the next write.
Transaction transactionFromJson(const Json& j) {
  Transaction sale;
  sale.id = textMember(j, "id");
  sale.created_at = textMember(j, "created_at");
  sale.invoice_number = textMember(j, "invoice_number");
  sale.date = textMember(j, "date");
  sale.time = textMember(j, "time");
  sale.items = linesFromJson(j);
  sale.subtotal = numberMember(j, "subtotal");
  sale.tax_enabled = flagMember(j, "tax_enabled");
  sale.tax_rate = numberMember(j, "tax_rate");
  sale.tax_amount = numberMember(j, "tax_amount");
  sale.total = numberMember(j, "total");
  sale.received = numberMember(j, "received");
  // The stored figure is taken as it is, not worked out again from the total, the amount received
  // and the later payments.
  sale.balance = numberMember(j, "balance");
  sale.total_qty = numberMember(j, "total_qty");
  sale.discount_amount = optionalNumberMember(j, "discount_amount");
  sale.discount_reason = optionalTextMember(j, "discount_reason");
  sale.delivery_date = optionalTextMember(j, "delivery_date");
  sale.payment_mode = textMember(j, "payment_mode");
  sale.pay_later = flagMember(j, "pay_later");
  sale.payment_parts = partsFromJson(member(j, "payment_parts"));
  sale.notes = optionalTextMember(j, "notes");
  sale.customer = customerSnapshotFromJson(member(j, "customer"));
  // Both currency fallbacks repeat the struct's initialisers, because the assignment would
  // otherwise replace those with an empty text when the member is missing.
  sale.currency = textMember(j, "currency", "INR");
  sale.currency_symbol = textMember(j, "currency_symbol", "\xE2\x82\xB9");
  sale.edited_at = optionalTextMember(j, "edited_at");
  sale.place_of_supply = optionalTextMember(j, "place_of_supply");
  sale.tax_breakup = taxBreakupFromJson(member(j, "tax_breakup"));
  sale.round_off = optionalNumberMember(j, "round_off");
  sale.payments = paymentsFromJson(member(j, "payments"));
  if (const Json& notes = member(j, "credit_notes"); notes.is_array()) {
    for (const Json& note : notes) {
      // Non-objects are passed over, since creditNoteFromJson would turn one into a note with an
      // empty sale behind it.
      if (note.is_object()) sale.credit_notes.push_back(creditNoteFromJson(note));
    }
  }
  return sale;
}

// A row that lacks a head reads 0 for it, so rows stored with fewer heads stay usable. The same
// function reads a credit note's `reduction`.
std::vector<TaxBreakupRow> taxBreakupFromJson(const Json& rows) {
  std::vector<TaxBreakupRow> out;
  if (!rows.is_array()) return out;
  for (const Json& r : rows) {
    if (!r.is_object()) continue;
    out.push_back({numberMember(r, "rate"), numberMember(r, "taxable"), numberMember(r, "cgst"),
                   numberMember(r, "sgst"), numberMember(r, "utgst"), numberMember(r, "igst"),
                   numberMember(r, "cess")});
  }
  return out;
}

// Each row carries all seven figures, zeros included; leaving out an empty breakup is up to the
// caller, and a credit note does not do so.
Json taxBreakupToJson(const std::vector<TaxBreakupRow>& rows) {
  Json out = Json::array();
  for (const TaxBreakupRow& r : rows) {
    out.push_back({{"rate", r.rate},
                   {"taxable", r.taxable},
                   {"cgst", r.cgst},
                   {"sgst", r.sgst},
                   {"utgst", r.utgst},
                   {"igst", r.igst},
                   {"cess", r.cess}});
  }
  return out;
}

// Unlike a sale's, a booking's `notes` is a plain text: a missing one becomes empty and is written
// back as an empty member.
Booking bookingFromJson(const Json& j) {
  Booking booking;
  booking.id = textMember(j, "id");
  booking.booking_number = textMember(j, "booking_number");
  booking.name = textMember(j, "name");
  booking.items = linesFromJson(j);
  booking.customer = customerSnapshotFromJson(member(j, "customer"));
  booking.payment_mode = textMember(j, "payment_mode");
  booking.received = numberMember(j, "received");
  booking.discount_amount = optionalNumberMember(j, "discount_amount");
  booking.discount_reason = optionalTextMember(j, "discount_reason");
  booking.delivery_date = optionalTextMember(j, "delivery_date");
  booking.notes = textMember(j, "notes");
  booking.created_at = textMember(j, "created_at");
  booking.updated_at = textMember(j, "updated_at");
  return booking;
}

// Six members are written in any case; the rest follow only when present, so a product that never
// had stock figures does not gain them by being saved.
Json toJson(const Product& p) {
  Json j = {{"id", p.id},       {"name", p.name}, {"sku", p.sku},
            {"price", p.price}, {"icon", p.icon}, {"description", p.description}};
  putIf(j, "tax_rate", p.tax_rate);
  putIf(j, "track_stock", p.track_stock);
  putIf(j, "cost_price", p.cost_price);
  putIf(j, "opening_qty", p.opening_qty);
  putIf(j, "current_qty", p.current_qty);
  putIf(j, "low_stock", p.low_stock);
  putGst(j, p.gst);
  return j;
}

Json toJson(const Service& s) {
  Json j = {{"id", s.id},       {"name", s.name}, {"sku", s.sku},
            {"price", s.price}, {"icon", s.icon}, {"description", s.description}};
  putIf(j, "tax_rate", s.tax_rate);
  putGst(j, s.gst);
  return j;
}

Json toJson(const Customer& c) {
  Json j = {{"id", c.id}, {"name", c.name}, {"phone", c.phone}, {"address", c.address}};
  putRegistration(j, c.registration);
  return j;
}

Json toJson(const CustomerSnapshot& c) {
  Json j = {{"name", c.name}, {"phone", c.phone}, {"address", c.address}};
  putRegistration(j, c.registration);
  return j;
}

Json toJson(const LineItem& l) {
  Json j = {{"id", l.id},       {"name", l.name}, {"sku", l.sku},
            {"price", l.price}, {"icon", l.icon}, {"description", l.description}};
  putIf(j, "tax_rate", l.tax_rate);
  putIf(j, "track_stock", l.track_stock);
  putIf(j, "cost_price", l.cost_price);
  putIf(j, "opening_qty", l.opening_qty);
  putIf(j, "current_qty", l.current_qty);
  putIf(j, "low_stock", l.low_stock);
  putGst(j, l.gst);  // with the rest of the catalogue record the line copied
  j["quantity"] = l.quantity;
  j["kind"] = l.kind;
  putIf(j, "cost_at_sale", l.cost_at_sale);
  putIf(j, "price_overridden", l.price_overridden);
  return j;
}

// `items` is written even when empty, whereas the lists for payment parts, tax rows, later
// payments and credit notes are left out. Reading gives empty lists again for those, so nothing is
// lost and a simple sale stays short.
Json toJson(const Transaction& s) {
  Json j = {{"id", s.id},
            {"created_at", s.created_at},
            {"invoice_number", s.invoice_number},
            {"date", s.date},
            {"time", s.time},
            {"items", linesToJson(s.items)},
            {"subtotal", s.subtotal},
            {"tax_enabled", s.tax_enabled},
            {"tax_rate", s.tax_rate},
            {"tax_amount", s.tax_amount},
            {"total", s.total},
            {"received", s.received},
            {"balance", s.balance},
            {"total_qty", s.total_qty}};
  putIf(j, "discount_amount", s.discount_amount);
  putIf(j, "discount_reason", s.discount_reason);
  putIf(j, "delivery_date", s.delivery_date);
  j["payment_mode"] = s.payment_mode;
  j["pay_later"] = s.pay_later;
  if (!s.payment_parts.empty()) j["payment_parts"] = toJson(s.payment_parts);
  putIf(j, "notes", s.notes);
  j["customer"] = toJson(s.customer);
  j["currency"] = s.currency;
  j["currency_symbol"] = s.currency_symbol;
  putIf(j, "edited_at", s.edited_at);
  putIf(j, "place_of_supply", s.place_of_supply);
  if (!s.tax_breakup.empty()) j["tax_breakup"] = taxBreakupToJson(s.tax_breakup);
  putIf(j, "round_off", s.round_off);
  if (!s.payments.empty()) j["payments"] = toJson(s.payments);
  if (!s.credit_notes.empty()) {
    Json notes = Json::array();
    for (const CreditNote& note : s.credit_notes) notes.push_back(toJson(note));
    // Moved, not copied, because each note holds a whole earlier sale with its lines.
    j["credit_notes"] = std::move(notes);
  }
  return j;
}

// Reads `before` with transactionFromJson, which reads that sale's own notes in turn; the descent
// ends where a sale has none. The pointer is set even when `before` is missing, and then leads to
// a sale with empty values. Being shared and const, the earlier sale is not duplicated when the
// note is copied.
CreditNote creditNoteFromJson(const Json& j) {
  return {textMember(j, "id"),
          textMember(j, "number"),
          textMember(j, "date"),
          taxBreakupFromJson(member(j, "reduction")),
          numberMember(j, "value"),
          std::make_shared<const Transaction>(transactionFromJson(member(j, "before")))};
}

// A note without an earlier sale writes `{}`, which reads back as an empty sale and no longer as a
// null pointer.
Json toJson(const CreditNote& note) {
  return {{"id", note.id},       {"number", note.number},
          {"date", note.date},   {"reduction", taxBreakupToJson(note.reduction)},
          {"value", note.value}, {"before", note.before ? toJson(*note.before) : Json::object()}};
}

Json toJson(const std::vector<PaymentPart>& parts) {
  Json out = Json::array();
  for (const PaymentPart& part : parts)
    out.push_back({{"mode", part.mode}, {"amount", part.amount}});
  return out;
}

Json toJson(const LaterPayment& p) {
  return {
      {"id", p.id}, {"amount", p.amount}, {"mode", p.mode}, {"date", p.date}, {"moment", p.moment}};
}

Json toJson(const std::vector<LaterPayment>& payments) {
  Json out = Json::array();
  for (const LaterPayment& payment : payments) out.push_back(toJson(payment));
  return out;
}

// Rounded once, after the sum, to clear what binary fractions leave behind: payments of 0.10 and
// 0.20 add up to 0.30000000000000004 and give 0.30. Without payments the result is 0. `received`
// is not part of it.
double Transaction::paidAfterwards() const {
  double paid = 0;
  for (const LaterPayment& payment : payments) paid += payment.amount;
  return round2(paid);
}

// The discount and delivery members appear only when set; the two moments are copied as they
// stand, so whoever changes a booking sets `updated_at` before calling this.
Json toJson(const Booking& b) {
  Json j = {{"id", b.id},
            {"booking_number", b.booking_number},
            {"name", b.name},
            {"items", linesToJson(b.items)},
            {"customer", toJson(b.customer)},
            {"payment_mode", b.payment_mode},
            {"received", b.received}};
  putIf(j, "discount_amount", b.discount_amount);
  putIf(j, "discount_reason", b.discount_reason);
  putIf(j, "delivery_date", b.delivery_date);
  j["notes"] = b.notes;
  j["created_at"] = b.created_at;
  j["updated_at"] = b.updated_at;
  return j;
}

}  // namespace tallyhall
