#include "pos/bookings.h"

#include <cctype>
#include <cmath>

#include "files/csv.h"
#include "files/today_stamp.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "pos/display_text.h"
#include "pos/history.h"
#include "records/moments.h"
#include "records/phone_number.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "text/text.h"

namespace tallyhall {

std::optional<std::string> bookingCustomerMessage(const CustomerSnapshot& form) {
  const bool noPhone = trimmed(form.phone).empty();
  const bool noName = trimmed(form.name).empty();
  if (noPhone && noName) return "Phone and name are required to save a booking.";
  if (noName) return "Name is required to save a booking.";
  if (noPhone) return "Phone is required to save a booking.";
  PhoneCheck phone = checkIndianMobile(form.phone);
  if (!phone.ok()) return std::move(phone.refusal);
  return std::nullopt;
}

std::string defaultBookingName(const LocalDateTime& at) {
  return "Booking " + enInLabel(at);
}

std::optional<Booking> listedBooking(Ports& ports, const CartState& state) {
  if (!state.loadedBookingId) return std::nullopt;
  for (const Json& stored : getBookings(ports)) {
    if (stored.value("id", Json()) == Json(*state.loadedBookingId)) return bookingFromJson(stored);
  }
  return std::nullopt;
}

BookingDialog openSaveBooking(Ports& ports, const CartState& state) {
  BookingDialog dialog;
  if (state.lines.empty()) return dialog;
  dialog.message = bookingCustomerMessage(state.customer);
  if (dialog.message) return dialog;
  const std::optional<Booking> loaded = listedBooking(ports, state);
  dialog.title = loaded ? "Update Booking" : "Save as Booking";
  const std::string customerName = trimmed(state.customer.name);
  if (loaded) {
    dialog.name = loaded->name;
    dialog.notes = loaded->notes;
  }
  if (dialog.name.empty()) {
    dialog.name = customerName.empty()
                      ? defaultBookingName(localDateTime(ports.clock, ports.clock.nowMs()))
                      : customerName;
  }
  return dialog;
}

Json bookingFromCart(const CartState& state, const BillFigures& bill, std::string_view dialogName,
                     std::string_view dialogNotes, const std::optional<Booking>& loaded,
                     const LocalDateTime& now) {
  const std::string name = trimmed(dialogName);
  Json booking{{"name", name.empty() ? defaultBookingName(now) : name}};
  if (loaded) booking["booking_number"] = loaded->booking_number;
  Json items = Json::array();
  for (const LineItem& line : state.lines) items.push_back(toJson(line));
  booking["items"] = items;
  booking["customer"] =
      toJson(CustomerSnapshot{trimmed(state.customer.name), trimmed(state.customer.phone),
                              trimmed(state.customer.address)});
  booking["payment_mode"] = state.payLater ? "Pay Later" : state.paymentMode;
  const std::optional<double> received = parseLeadingNumber(state.receivedText);
  booking["received"] = received && std::isfinite(*received) ? *received : 0.0;
  if (bill.discountAmount > 0) {
    booking["discount_amount"] = bill.discountAmount;
    if (std::string reason = trimmed(state.discountReason); !reason.empty()) {
      booking["discount_reason"] = reason;
    }
  }
  if (!state.deliveryDate.empty()) booking["delivery_date"] = state.deliveryDate;
  const std::string notes = trimmed(dialogNotes);
  booking["notes"] = notes.empty() ? trimmed(state.narration) : notes;
  return booking;
}

CartState loadBooking(const Booking& booking) {
  CartState state;
  state.lines = booking.items;
  state.customer = booking.customer;
  state.receivedText = booking.received > 0 ? formatNumber(booking.received) : "";
  state.payLater = booking.payment_mode == "Pay Later";
  state.paymentMode =
      state.payLater || booking.payment_mode.empty() ? "Cash" : booking.payment_mode;
  state.narration = booking.notes;
  const double discount = booking.discount_amount.value_or(0);
  state.discountText = discount > 0 ? formatNumber(discount) : "";
  state.discountType = DiscountType::Flat;
  state.discountReason = booking.discount_reason.value_or("");
  state.deliveryDate = booking.delivery_date.value_or("");
  state.loadedBookingId = booking.id;
  return state;
}

namespace {

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  return digits;
}

// The digits of a phone as typed so far, without the country code a cashier may type first,
// so "+91 98450" finds the customer stored as 9845099999.
std::string typedPhoneDigits(std::string_view typed) {
  if (const PhoneCheck whole = checkIndianMobile(typed); whole.ok()) return whole.number;
  const std::string text = trimmed(typed);
  return digitsOf(text.starts_with("+91") ? std::string_view(text).substr(3) : text);
}

}  // namespace

std::vector<Customer> customerSuggestions(const std::vector<Customer>& customers,
                                          std::string_view typedName, std::string_view typedPhone) {
  const std::string name = lowerCase(trimmed(typedName));
  const std::string phone = typedPhoneDigits(typedPhone);
  std::vector<Customer> found;
  if (name.empty() && phone.empty()) return found;
  for (const Customer& customer : customers) {
    if (found.size() == 5) break;
    const bool byName = !name.empty() && lowerCase(customer.name).find(name) != std::string::npos;
    const bool byPhone =
        !phone.empty() && digitsOf(customer.phone).find(phone) != std::string::npos;
    if (byName || byPhone) found.push_back(customer);
  }
  return found;
}

std::string phoneFieldText(std::string_view typed) {
  std::string kept;
  std::size_t digits = 0;
  for (const char c : typed) {
    if (digits == 12) break;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      kept += c;
      ++digits;
    } else if ((c == ' ' && !kept.empty() && kept.back() != ' ') || (c == '+' && kept.empty())) {
      kept += c;
    }
  }
  return kept;
}

double bookingLinesAmount(const Booking& booking) {
  double sum = 0;
  for (const LineItem& line : booking.items) sum += line.price * line.quantity;
  return sum;
}

double bookingUnitCount(const Booking& booking) {
  double units = 0;
  for (const LineItem& line : booking.items) units += line.quantity;
  return units;
}

BookingRow bookingRow(const Booking& booking, const Clock& clock) {
  BookingRow row;
  row.details = momentText(clock, booking.updated_at);
  const auto append = [&](const char* separator, const std::string& text) {
    if (!text.empty()) row.details += separator + text;
  };
  append(" \xC2\xB7 ", booking.customer.name);
  append(" \xC2\xB7 \xF0\x9F\x9A\x9A ", deliveryDateText(booking.delivery_date.value_or("")));
  append(" \xC2\xB7 ", booking.notes);
  row.linesTotal = round2(bookingLinesAmount(booking));
  row.itemsText = itemCountText(bookingUnitCount(booking));
  return row;
}

GeneratedFile bookingsCsvFile(const std::vector<Booking>& bookings, const Clock& clock) {
  std::vector<Row> rows{{std::string("Booking #"), std::string("Name"), std::string("Created"),
                         std::string("Updated"), std::string("Customer Name"), std::string("Phone"),
                         std::string("Address"), std::string("Items"), std::string("Total"),
                         std::string("Payment Mode"), std::string("Received"),
                         std::string("Notes")}};
  for (const Booking& b : bookings) {
    rows.push_back({b.booking_number, b.name, momentText(clock, b.created_at),
                    momentText(clock, b.updated_at), b.customer.name, b.customer.phone,
                    b.customer.address, bookingUnitCount(b), round2(bookingLinesAmount(b)),
                    b.payment_mode, b.received, b.notes});
  }
  return csvFile("pos-bookings-" + todayStamp(clock) + ".csv", rows);
}

}  // namespace tallyhall
