/*
 * Stores the cart as a booking, after checking that it has lines, a customer name and a valid
 * mobile number. The checked phone number replaces the typed one in a working copy, and the bill
 * is computed from that copy with the current tax settings. If the cart's booking is still listed
 * the record is merged into it, otherwise it is added as a new one. Both branches end in the same
 * status test, which decides whether the caller gets a booking or a reason.
 */
#include "flows/save_booking.h"

#include "pos/bill.h"
#include "pos/bookings.h"
#include "records/phone_number.h"
#include "records/settings_records.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "text/text.h"

namespace tallyhall {

SaveBookingResult saveBooking(Ports& ports, const CartState& typed, std::string_view dialogName,
                              std::string_view dialogNotes) {
  SaveBookingResult result;
  if (typed.lines.empty()) return result;
  if (trimmed(typed.customer.phone).empty() || trimmed(typed.customer.name).empty()) {
    result.reason = "Phone and name are required.";
    result.customerMissing = true;
    return result;
  }
  PhoneCheck phone = checkIndianMobile(typed.customer.phone);
  if (!phone.ok()) {
    result.reason = std::move(phone.refusal);
    result.customerMissing = true;
    return result;
  }
  // The caller's cart stays untouched; the lookup, the bill and the record all use this copy with
  // the normalised phone number.
  CartState state = typed;
  state.customer.phone = std::move(phone.number);
  const std::optional<Booking> loaded = listedBooking(ports, state);
  const TaxSettings tax = taxSettingsFromJson(getTaxSettings(ports));
  const BillFigures bill = computeBill(state.lines, tax, state.discountText, state.discountType);
  const Json record = bookingFromCart(state, bill, dialogName, dialogNotes, loaded,
                                      localDateTime(ports.clock, ports.clock.nowMs()));
  WriteStatus status = WriteStatus::Ok;
  if (loaded) {
    // An update merges, so a discount or delivery date taken off the cart since the last save
    // has to be cleared explicitly or the old one would survive.
    Json fields = record;
    if (!fields.contains("discount_amount")) fields["discount_amount"] = 0;
    if (!fields.contains("discount_reason")) fields["discount_reason"] = "";
    if (!fields.contains("delivery_date")) fields["delivery_date"] = "";
    status = updateBooking(ports, loaded->id, fields);
    // The update reports only a status, so the merged booking is read back from the list. That
    // gives the caller the record as stored, including fields this save did not send.
    for (const Json& stored : getBookings(ports)) {
      // A record without an id compares as null here and is passed over.
      if (stored.value("id", Json()) == Json(loaded->id)) result.booking = stored;
    }
  } else {
    Saved<Json> added = addBooking(ports, record);
    status = added.status;
    result.booking = std::move(added.value);
  }
  if (status != WriteStatus::Ok) {
    // Either branch may have filled in the booking before the status is looked at. Clearing it
    // matters because ok() tests only whether a booking is present.
    result.booking.reset();
    result.reason = status == WriteStatus::QuotaExceeded
                        ? "The booking could not be saved: the storage is full. Free some space "
                          "and try again."
                        : "The booking could not be saved. Please try again.";
  }
  return result;
}

}  // namespace tallyhall
