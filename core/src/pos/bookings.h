#pragma once

// Held bills: the booking a cart is saved as, the save itself (an update while the loaded
// booking is still listed, else a new booking), the cart a booking loads back into, and the
// bookings export.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/generated_file.h"
#include "json/json.h"
#include "ports/ports.h"
#include "pos/bill.h"
#include "pos/cart_state.h"
#include "records/moments.h"
#include "records/sales_records.h"

namespace tallyhall {

// A booking always needs a customer to call: the message for what is missing or for a phone
// that is no mobile number, or nothing.
std::optional<std::string> bookingCustomerMessage(const CustomerSnapshot& form);

// The cart's loaded booking as stored, while it is still listed.
std::optional<Booking> listedBooking(Ports& ports, const CartState& state);

// What the booking dialog opens with, or the customer message when it may not open.
struct BookingDialog {
  std::optional<std::string> message;  // set: the dialog stays shut
  std::string title;                   // "Update Booking" or "Save as Booking"
  std::string name;
  std::string notes;
};
BookingDialog openSaveBooking(Ports& ports, const CartState& state);

// "Booking " followed by the local date and time.
std::string defaultBookingName(const LocalDateTime& at);

// The record a save writes (without `id` and dates). `booking_number` is the loaded
// booking's, or absent so that a new one is assigned.
Json bookingFromCart(const CartState& state, const BillFigures& bill, std::string_view dialogName,
                     std::string_view dialogNotes, const std::optional<Booking>& loaded,
                     const LocalDateTime& now);

// The cart a booking resumes as; it becomes the loaded booking, any edit is dropped.
CartState loadBooking(const Booking& booking);

// The first 5 stored customers whose name contains the typed name or whose phone's digits
// contain the typed phone's (the name trimmed and compared lower-cased; the phone without
// spaces and a leading +91); none when both are blank.
std::vector<Customer> customerSuggestions(const std::vector<Customer>& customers,
                                          std::string_view typedName, std::string_view typedPhone);

// What the phone field keeps of a typed text: a leading "+", its digits (at most 12, room for
// "+91" and a mobile's 10) and single spaces between them. The number is checked and stored
// as its 10 digits when the sale or booking is saved.
std::string phoneFieldText(std::string_view typed);

// Sum of price × quantity of the lines, before tax and discount.
double bookingLinesAmount(const Booking& booking);

// Sum of the lines' quantities.
double bookingUnitCount(const Booking& booking);

// How one booking reads as a row of the bookings list.
struct BookingRow {
  // updated_at as local DD/MM/YYYY HH:MM, then " · " + customer name, " · 🚚 " + delivery
  // date as DD/MM/YYYY and " · " + notes, each when present.
  std::string details;
  double linesTotal = 0;  // round2 of the lines' price × quantity, before tax and discount
  std::string itemsText;
};
BookingRow bookingRow(const Booking& booking, const Clock& clock);

// "pos-bookings-YYYY-MM-DD.csv" of every booking in stored order.
GeneratedFile bookingsCsvFile(const std::vector<Booking>& bookings, const Clock& clock);

}  // namespace tallyhall
