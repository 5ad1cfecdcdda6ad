/*
 * Follows a booking from the cart into storage and back: saving, saving again, deleting, loading
 * into a cart and exporting as CSV. Most tests work on a fresh in-memory shop whose clock they
 * set, because names, numbers and timestamps derive from it. The cart's loadedBookingId links the
 * steps: it decides whether a save changes a stored booking or makes a new one, and what the save
 * dialog shows. The customer checks, suggestions and phone field are tested here too, since a
 * booking needs a name and a phone.
 */
#include <gtest/gtest.h>

#include "files/csv.h"
#include "flows/save_booking.h"
#include "native_ports.h"
#include "pos/bookings.h"
#include "records/moments.h"
#include "store/sales_store.h"
#include "store/settings_store.h"

namespace tallyhall {
namespace {

// The clock stands at 10:00 UTC with an offset of 330 minutes, so local time is 15:30. env must
// stay declared before ports, whose initialiser uses it. The clock is replaced after ports was
// built and the flows still see the new time, so ports works on env's own clock.
struct Counter {
  Counter() { env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330); }
  NativeEnvironment env;
  Ports ports = env.ports();
};

LineItem line(const char* id, double price, double quantity) {
  LineItem item;
  item.id = id;
  item.name = id;
  item.price = price;
  item.quantity = quantity;
  item.kind = "product";
  return item;
}

// The spaces around the name and the country code in the phone are deliberate: a save has to store
// "Asha" and the bare ten digits. The lines come to 2 x 100 = 200.
CartState cart() {
  CartState state;
  state.lines = {line("tea", 100, 2)};
  state.customer = {" Asha ", "+91 98765 43210", ""};
  return state;
}

TEST(Bookings, SavingTwiceUpdatesTheSameBooking) {
  Counter counter;
  CartState state = cart();
  state.discountText = "10";
  state.discountType = DiscountType::Percent;
  state.payLater = true;
  state.narration = " pay on collection ";
  // A blank name makes the save build one from the local time, and empty notes fall back to the
  // cart's trimmed narration. The second save passes both texts and they are used instead.
  const SaveBookingResult first = saveBooking(counter.ports, state, "  ", "");
  ASSERT_TRUE(first.ok());
  const Json& saved = *first.booking;
  EXPECT_EQ(saved["name"], "Booking 05 Mar 2025, 03:30:00 pm");
  EXPECT_EQ(saved["booking_number"], "BKG-20250305-0001");
  // The percentage is stored as money: 10 percent of 200 is 20.
  EXPECT_EQ(saved["discount_amount"], 20);
  EXPECT_EQ(saved["payment_mode"], "Pay Later");
  EXPECT_EQ(saved["notes"], "pay on collection");
  EXPECT_EQ(saved["customer"]["name"], "Asha");
  EXPECT_EQ(saved["customer"]["phone"], "9876543210");

  // An hour passes between the saves, so an updated_at copied from created_at would be noticed.
  counter.env.clock.setNow(*parseIsoTimestamp("2025-03-05T11:00:00.000Z"));
  // Carrying the stored id in the cart is what turns the next save into an update; id, number and
  // created_at then stay as they were.
  state.loadedBookingId = saved["id"];
  state.discountText = "";
  const SaveBookingResult second = saveBooking(counter.ports, state, "Table 5", "later");
  ASSERT_TRUE(second.ok());
  const Json bookings = getBookings(counter.ports);
  ASSERT_EQ(bookings.size(), 1u);
  EXPECT_EQ(bookings[0], *second.booking);
  EXPECT_EQ(bookings[0]["id"], saved["id"]);
  EXPECT_EQ(bookings[0]["booking_number"], "BKG-20250305-0001");
  EXPECT_EQ(bookings[0]["created_at"], saved["created_at"]);
  EXPECT_EQ(bookings[0]["updated_at"], "2025-03-05T11:00:00.000Z");
  EXPECT_EQ(bookings[0]["name"], "Table 5");
  EXPECT_EQ(bookings[0]["notes"], "later");
  // The discount taken off since the first save is gone when the booking is loaded again.
  EXPECT_EQ(loadBooking(bookingFromJson(bookings[0])).discountText, "");

  // Deleted while loaded: the next save is a new booking with a new number.
  EXPECT_EQ(deleteBooking(counter.ports, saved["id"].get<std::string>()), WriteStatus::Ok);
  // The cart still holds the id of the deleted booking. The save finds no such booking and adds
  // one, and the number moves on to 0002 instead of reusing 0001.
  const SaveBookingResult third = saveBooking(counter.ports, state, "Table 5", "");
  EXPECT_EQ((*third.booking)["booking_number"], "BKG-20250305-0002");
}

// The dialog is prefilled from the stored booking when the loaded id is found, and otherwise from
// the cart's customer. A customer without a name gets a message instead.
TEST(Bookings, DialogOpensWithTheLoadedBookingOrTheCustomerName) {
  Counter counter;
  CartState state = cart();
  BookingDialog dialog = openSaveBooking(counter.ports, state);
  EXPECT_EQ(dialog.title, "Save as Booking");
  EXPECT_EQ(dialog.name, "Asha");
  state.customer.name = " ";
  EXPECT_EQ(openSaveBooking(counter.ports, state).message, "Name is required to save a booking.");
  state.customer.name = "Asha";

  const Json saved = *saveBooking(counter.ports, state, "Table 5", "window seat").booking;
  state.loadedBookingId = saved["id"];
  dialog = openSaveBooking(counter.ports, state);
  EXPECT_EQ(dialog.title, "Update Booking");
  EXPECT_EQ(dialog.name, "Table 5");
  EXPECT_EQ(dialog.notes, "window seat");

  // An id that is no longer stored counts as no booking at all, so the dialog offers a new one
  // instead of failing.
  state.loadedBookingId = "deleted meanwhile";
  EXPECT_EQ(openSaveBooking(counter.ports, state).title, "Save as Booking");
  EXPECT_EQ(openSaveBooking(counter.ports, CartState{}).message, std::nullopt);  // empty cart
}

TEST(Bookings, NeedsACustomerAndRoom) {
  struct Case {
    const char* name;
    const char* phone;
    const char* expectOpenMessage;
  };
  const Case cases[] = {
      {"", " ", "Phone and name are required to save a booking."},
      {"", "98", "Name is required to save a booking."},
      {"Asha", "", "Phone is required to save a booking."},
  };
  for (const Case& c : cases) {
    // The check made on opening names exactly what is missing, while saveBooking answers all three
    // rows with one common reason and stores nothing. A phone of blanks counts as missing.
    EXPECT_EQ(bookingCustomerMessage({c.name, c.phone, ""}), c.expectOpenMessage);
    Counter counter;
    CartState state = cart();
    state.customer = {c.name, c.phone, ""};
    const SaveBookingResult result = saveBooking(counter.ports, state, "x", "");
    EXPECT_EQ(result.reason, "Phone and name are required.");
    EXPECT_TRUE(getBookings(counter.ports).empty());
  }
  // A phone that is present is also checked for its length, which is a different message from a
  // missing one. Spaces between the digits do not count against it, as the next check shows.
  EXPECT_EQ(bookingCustomerMessage({"Asha", "12", ""}),
            "A mobile number has 10 digits; \"12\" has 2. Check the number and type it again.");
  EXPECT_EQ(bookingCustomerMessage({"Asha", "98450 99999", ""}), std::nullopt);

  Counter full;
  // The storage is limited to 3000, so the narration of 4000 characters below cannot fit.
  // Replacing env.storage in place is enough, because the ports already built work on that member.
  full.env.storage = MemoryStorage(3000);
  CartState big = cart();
  big.narration = std::string(4000, 'n');
  const SaveBookingResult refused = saveBooking(full.ports, big, "x", "");
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.reason.find("storage is full"), std::string::npos);
}

// A stored booking keeps less than the cart did, so loading has to choose. "Pay Later" becomes the
// payLater flag with "Cash" as the mode, a received amount of 0 becomes an empty field, and the
// discount returns as a flat amount even if it was typed as a percentage.
TEST(Bookings, LoadingRestoresTheCartFields) {
  Booking booking;
  booking.id = "b1";
  booking.items = {line("tea", 59.5, 2)};
  booking.customer = {"Asha", "98", "Road"};
  booking.payment_mode = "Pay Later";
  booking.received = 0;
  booking.discount_amount = 20;
  booking.discount_reason = "regular";
  booking.notes = "later";
  const CartState state = loadBooking(booking);
  EXPECT_TRUE(state.payLater);
  EXPECT_EQ(state.paymentMode, "Cash");
  EXPECT_EQ(state.receivedText, "");
  EXPECT_EQ(state.discountText, "20");
  EXPECT_EQ(state.discountType, DiscountType::Flat);
  EXPECT_EQ(state.narration, "later");
  EXPECT_EQ(state.loadedBookingId, "b1");
  EXPECT_FALSE(state.saleBeingEdited);
  // The amount is the plain sum of the lines, 59.5 x 2 = 119; the discount of 20 is not taken off.
  EXPECT_EQ(bookingLinesAmount(booking), 119);

  booking.payment_mode = "UPI";
  booking.received = 50.5;
  const CartState paid = loadBooking(booking);
  EXPECT_FALSE(paid.payLater);
  EXPECT_EQ(paid.paymentMode, "UPI");
  EXPECT_EQ(paid.receivedText, "50.5");
}

// The stored phones are 987650 to 987656, so "98765" fits all seven and shows the cut at five. A
// customer is suggested when either the name or the phone fits: "rao" finds c2 and "987656" finds
// c6. Blank fields must match nobody, or an untouched form would list customers.
TEST(Bookings, CustomerSuggestionsAndPhoneField) {
  std::vector<Customer> customers;
  for (int i = 0; i < 7; ++i) {
    customers.push_back(
        {"c" + std::to_string(i), "Name" + std::to_string(i), "98765" + std::to_string(i), ""});
  }
  customers[2].name = "ASHA Rao";
  struct Case {
    const char* name;
    const char* phone;
    std::vector<std::string> expectIds;
  };
  const Case cases[] = {
      {"", "", {}},
      {"  ", " ", {}},
      {" asha ", "", {"c2"}},
      {"", "98765", {"c0", "c1", "c2", "c3", "c4"}},  // first five in stored order
      {"rao", "987656", {"c2", "c6"}},
      // The country code and spaces a cashier types are not part of the stored number.
      {"", "+91 9876 5", {"c0", "c1", "c2", "c3", "c4"}},
      {"", "+91 987656", {"c6"}},
      {"", "+91", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    for (const Customer& found : customerSuggestions(customers, c.name, c.phone))
      ids.push_back(found.id);
    EXPECT_EQ(ids, c.expectIds) << c.name << "|" << c.phone;
  }
  // Ten digits are kept after the country code, so the trailing 99 is dropped along with the
  // hyphen. In the next check a doubled space shrinks to one, and text without digits leaves the
  // field empty.
  EXPECT_EQ(phoneFieldText("+91 98765-43210 99"), "+91 9876543210");
  EXPECT_EQ(phoneFieldText("+91 98450  99999"), "+91 98450 99999");
  EXPECT_EQ(phoneFieldText("abc"), "");
}

// Times are written in the shop's local time: 18:31 UTC plus 5:30 is 00:01 on the next day, so the
// updated date reads 06/03. Items is the sum of the quantities, 2 + 3 = 5, and the total is 119 +
// 0.3 = 119.3. The comma in the name forces quotes around that field.
TEST(Bookings, CsvRowsInStoredOrder) {
  Counter counter;
  Booking booking;
  booking.booking_number = "BKG-20250305-0001";
  booking.name = "Table, 5";
  booking.items = {line("tea", 59.5, 2), line("cake", 0.1, 3)};
  booking.customer = {"Asha", "98", ""};
  booking.payment_mode = "Cash";
  booking.received = 100;
  booking.created_at = "2025-03-05T10:00:00.000Z";
  booking.updated_at = "2025-03-05T18:31:00.000Z";
  const GeneratedFile file = bookingsCsvFile({booking}, counter.env.clock);
  EXPECT_EQ(file.fileName, "pos-bookings-2025-03-05.csv");
  // The whole file is compared byte for byte: a UTF-8 byte order mark first, CRLF between the rows
  // and no line break after the last one.
  EXPECT_EQ(file.bytes,
            "\xEF\xBB\xBF"
            "Booking #,Name,Created,Updated,Customer Name,Phone,Address,Items,"
            "Total,Payment Mode,Received,Notes\r\n"
            "BKG-20250305-0001,\"Table, 5\",05/03/2025 15:30,06/03/2025 00:01,Asha,98,,5,119.3,"
            "Cash,100,");
}

}  // namespace
}  // namespace tallyhall
